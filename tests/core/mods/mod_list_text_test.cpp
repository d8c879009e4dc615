// A listing made of its records' texts is written byte for byte as the list of those records.
#include "core/mods/mod_list_text.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tovrin::mods {
namespace {

// The same records are written along two routes, as a ModList and as a ModListText holding texts
// prepared by write_record_texts, and both must give identical bytes. The sample record has
// quotes, a line feed and an empty dependency version, so escaping is compared too.
InstalledMod record(const std::string& name) {
    InstalledMod mod;
    mod.key = mod.sourcePath = "/data/Mods/" + name + ".zip";
    mod.modId = name;
    mod.name = "A \"quoted\"\nname";
    mod.fileName = name + ".zip";
    mod.sourceKind = ModSourceKind::Zip;
    mod.sizeBytes = 1234;
    mod.dependencies = {{"game", "1.21.0"}, {"other", ""}};
    return mod;
}

TEST(ModListText, IsWrittenAsTheListOfItsRecords) {
    InstalledMod troubled = record("troubled");
    troubled.loadError = "Unable to load mod. Requires dependency other";
    troubled.missingDependencies = {{"other", ""}};
    troubled.duplicates = {"/data/Mods/copy.zip"};
    troubled.isActive = false;
    // No record, one and three: the counts where separators between records can go wrong. The
    // troubled record sits in the middle, with neighbours on both sides.
    const std::vector<std::vector<InstalledMod>> cases = {
        {}, {record("one")}, {record("one"), troubled, record("three")}};
    for (const auto& mods : cases) {
        const ModList list{mods, {"/data/Mods", "/data/ModsByServer"}, "/data", true};
        // Everything but the records is taken from the list itself, so a difference can only come
        // from how the records are written.
        const ModListText text{std::make_shared<const RecordTexts>(write_record_texts(mods)),
                               list.searchPaths, list.dataDir, list.clientSettingsFound};
        EXPECT_EQ(write_mod_list(text), write_mod_list(list)) << mods.size() << " records";
        EXPECT_EQ(to_json_text(text), write_mod_list(list));
    }
}

}  // namespace
}  // namespace tovrin::mods
