// The page's declarations of the world, backup and launch types: every one of them named, with
// its keys in order and the three fields of a launch that a reader may miss marked optional; and a
// launch read without those keys, written back with them as null.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands/bindings_export.h"
#include "core/describe/json.h"
#include "core/worlds/world_types.h"

namespace tovrin::app {
namespace {

// The member lines of `export type NAME = {...};` without their doc comments, or one line
// "missing" when the declaration is not there.
std::vector<std::string> declared_members(const std::string& text, const std::string& name) {
    // The head has to match to the byte, down to the brace and newline, so a union such as
    // LaunchSource, whose equals sign ends its line, would count as missing here.
    const std::string head = "export type " + name + " = {\n";
    const auto start = text.find(head);
    if (start == std::string::npos) return {"missing"};
    // The closing line is searched from the head onwards, which keeps the body inside this one
    // declaration and not a later one.
    const auto end = text.find("\n};", start);
    std::istringstream body(text.substr(start + head.size(), end - start - head.size()));
    std::vector<std::string> members;
    for (std::string line; std::getline(body, line);) {
        // Only leading spaces are cut, so the question mark of an optional key and the closing
        // semicolon take part in the comparison. A doc comment has to fit on one line to be
        // skipped whole.
        if (line.find("/**") == std::string::npos) members.push_back(line.substr(line.find_first_not_of(' ')));
    }
    return members;
}

TEST(WorldDeclarations, NameEveryKeyInOrder) {
    const std::string text = export_bindings();
    struct Case {
        std::string name;
        std::vector<std::string> members;
    };
    const Case cases[] = {
        {"WorldSummary",
         {"id: string;", "name: string;", "fileName: string;", "path: string;", "sizeBytes: number;",
          "modifiedMs: number | null;", "linkedModlist: string | null;", "launches: WorldLaunch[];",
          "backups: WorldBackup[];", "backupsBytes: number;", "hasBeforeRestore: boolean;"}},
        {"WorldLaunch",
         {"atMs: number;", "source: LaunchSource;", "gameVersion: string | null;",
          "linkedModlist?: string | null;", "mods: LaunchMod[];", "backup?: string | null;",
          "matched?: ModlistMatch | null;"}},
        {"LaunchMod", {"modId: string;", "name: string;", "version: string | null;"}},
        {"ModlistMatch",
         {"modlistId: string;", "name: string;", "status: MatchStatus;",
          "differences: VersionDifference[];"}},
        {"VersionDifference",
         {"modId: string;", "name: string;", "used: string;", "listed: string;", "older: boolean;"}},
        {"WorldBackup",
         {"file: string;", "createdMs: number;", "sizeBytes: number;",
          "sourceModifiedMs: number | null;"}},
        {"BackupSummary",
         {"id: string;", "path: string;", "createdMs: number | null;",
          "sourceDataDirectory: string | null;", "gameVersion: string | null;", "sizeBytes: number;",
          "saveCount: number;", "leftOut: string[];", "leftOutCount: number;"}},
        {"DataBackupList",
         {"backups: BackupSummary[];", "location: string;", "dataDir: string | null;"}},
    };
    // Comparing whole vectors checks order and count as well as names, so adding, renaming or
    // moving a key means changing its row above. A declaration that is not found shows up as the
    // single entry "missing" beside the type's name.
    for (const Case& c : cases) EXPECT_EQ(declared_members(text, c.name), c.members) << c.name;

    // MatchStatus stands on one line and is compared in full; LaunchSource is spread over several,
    // so only its head is matched here and its variants are looked at below.
    for (const char* enumeration : {
             "export type MatchStatus = \"exact\" | \"olderVersions\" | \"newerVersions\" | "
             "\"mixedVersions\";\n",
             "export type LaunchSource =\n",
         }) {
        EXPECT_NE(text.find(enumeration), std::string::npos) << enumeration;
    }
    // Cutting out this one declaration keeps a quoted "worlds" or "game" elsewhere in the bindings
    // from deciding the order.
    const auto source = text.find("export type LaunchSource =\n");
    const auto source_end = text.find(";\n", source);
    const std::string variants = text.substr(source, source_end - source);
    EXPECT_LT(variants.find("| \"worlds\""), variants.find("| \"game\""));
}

TEST(WorldDeclarations, ALaunchReadsWithoutItsOptionalKeysAndTravelsWithThemAsNull) {
    // gameVersion is given as null and not left out, because its declaration allows null but has
    // no question mark.
    const auto read = from_json<worlds::WorldLaunch>(nlohmann::ordered_json::parse(
        R"({"atMs":5,"source":"game","gameVersion":null,"mods":[]})"));
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_FALSE(read->linked_modlist);
    EXPECT_FALSE(read->backup);
    EXPECT_FALSE(read->matched);
    // Comparing the dumped text fixes key order too: linkedModlist returns between gameVersion and
    // mods, as in the WorldLaunch row above. The 5 that was read is written as 5.0.
    EXPECT_EQ(to_json(*read).dump(),
              R"({"atMs":5.0,"source":"game","gameVersion":null,"linkedModlist":null,"mods":[],)"
              R"("backup":null,"matched":null})");
}

}  // namespace
}  // namespace tovrin::app
