// The JSON form of the installed mods and the TypeScript the page sees for them.
#include "core/mods/mod_list.h"

#include <string>

#include <gtest/gtest.h>

#include "core/describe/json.h"
#include "core/describe/register.h"
#include "core/describe/typescript.h"
#include "core/json/json.h"

namespace tovrin::mods {
namespace {

// Sample mods built from one shared record are written with write_mod_list, and the text is
// checked in three ways: against literal JSON, by parsing it back into an equal ModList, and byte
// for byte against the text of the to_json tree. Each test changes its own copy of the record, so
// the tests share no state. The last test leaves JSON aside and registers ModList in a
// TypeCollection, then looks for the expected pieces in the TypeScript declarations generated from
// it.
InstalledMod loose_dll() {
    InstalledMod mod;
    mod.key = mod.sourcePath = "/data/Mods/1Tool.dll";
    mod.modId = "m1tool";
    mod.name = "1Tool";
    mod.fileName = "1Tool.dll";
    mod.sourceKind = ModSourceKind::Assembly;
    mod.sizeBytes = 2048;
    // A whole number held as a floating-point value, so the expected JSON ends in ".0"; sizeBytes
    // is written the same way, 2048 as 2048.0.
    mod.modifiedMs = 1700000000123.0;
    mod.description = "d";
    mod.error = "e";
    return mod;
}

TEST(WriteModList, LooseFileWithEveryKeyInOrder) {
    const ModList list{{loose_dll()}, {"/data/Mods"}, "/data", true};
    // The whole text is compared, so a moved, renamed or dropped key fails here. Optionals left
    // unset must appear as null and empty lists as [], never be omitted.
    EXPECT_EQ(write_mod_list(list),
              R"({"mods":[{"key":"/data/Mods/1Tool.dll","modId":"m1tool","name":"1Tool",)"
              R"("manifestName":null,"version":null,"networkVersion":null,"description":"d",)"
              R"("website":null,"authors":[],"contributors":[],"dependencies":[],"side":null,)"
              R"("requiredOnClient":null,"requiredOnServer":null,)"
              R"("sourcePath":"/data/Mods/1Tool.dll","sourceKind":"assembly",)"
              R"("fileName":"1Tool.dll","sizeBytes":2048.0,"modifiedMs":1700000000123.0,)"
              R"("iconKey":null,"error":"e","loadError":null,"missingDependencies":[],)"
              R"("dependencyHasErrors":false,"duplicates":[],"isActive":true}],)"
              R"("searchPaths":["/data/Mods"],"dataDir":"/data","clientSettingsFound":true})");
}

TEST(WriteModList, KindsFoldersEmptyListsAndEscaping) {
    EXPECT_EQ(write_mod_list(ModList{{}, {"/d/Mods", "/d/ModsByServer"}, "/d", false}),
              R"({"mods":[],"searchPaths":["/d/Mods","/d/ModsByServer"],"dataDir":"/d",)"
              R"("clientSettingsFound":false})");

    InstalledMod folder = loose_dll();
    folder.sourceKind = ModSourceKind::Folder;
    folder.sizeBytes.reset();
    // An empty version stays an empty string in the JSON; it does not turn into null as an unset
    // optional does.
    folder.dependencies = {{"carryon", ""}};
    // A backslash, quotes and a line feed in one path, each of which JSON has to escape.
    folder.key = folder.sourcePath = "C:\\Mods\\\"quoted\"\n";
    const auto json = to_json(folder);
    EXPECT_TRUE(json["sizeBytes"].is_null());
    EXPECT_TRUE(json["modifiedMs"].is_number_float());
    EXPECT_EQ(json["dependencies"].dump(), R"([{"modId":"carryon","version":""}])");
    const std::string text = write_mod_list(ModList{{folder}, {}, "C:\\data", true});
    // In a raw literal every backslash is a character of the output: the path's single backslash
    // is written as two, its quote as backslash and quote, its line feed as backslash and n.
    EXPECT_NE(text.find(R"("key":"C:\\Mods\\\"quoted\"\n")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("dataDir":"C:\\data")"), std::string::npos) << text;

    const std::pair<ModSourceKind, const char*> kinds[] = {
        {ModSourceKind::Folder, "folder"},
        {ModSourceKind::Zip, "zip"},
        {ModSourceKind::SourceCode, "sourceCode"},
        {ModSourceKind::Assembly, "assembly"}};
    for (const auto& [kind, name] : kinds) EXPECT_EQ(to_json(kind), name);
}

TEST(WriteModList, ReadsBackToTheSameValue) {
    InstalledMod mod = loose_dll();
    mod.version = "1.0";
    // An optional set to false must come back as false and not as null, which stands for unset.
    mod.requiredOnClient = false;
    mod.missingDependencies = {{"a", "*"}};
    mod.duplicates = {"/other"};
    const ModList list{{mod, clone_scanned_mod(mod)}, {"/x"}, "/d", true};
    const auto back = from_json<ModList>(nlohmann::ordered_json::parse(write_mod_list(list)));
    // Stops the test on a failed read, because the next line dereferences the result.
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, list);
}

// A list long enough to be written in several batches of pieces, the last of each shorter.
TEST(WriteModList, ALongListIsTheTreesTextByteForByte) {
    ModList list{{}, {"/d/Mods", "/d/ModsByServer"}, "/d", true};
    // The periods 7, 13, 3 and 5 share no factor, so the variations fall together in changing
    // combinations. For i = 21 the path ends in the byte 0xFF, which is not valid UTF-8, the name
    // starts with eight n's, the dependency is dep21 at 1.21 and the error stays set.
    for (int i = 0; i < 601; ++i) {
        InstalledMod mod = loose_dll();
        mod.key = mod.sourcePath = "/d/Mods/m" + std::to_string(i) + (i % 7 == 0 ? "\xFF" : "");
        mod.name = std::string(static_cast<std::size_t>(i % 13), 'n') + "\"q\"";
        if (i % 3 == 0) mod.dependencies = {{"dep" + std::to_string(i), "1." + std::to_string(i)}};
        if (i % 5 == 0) mod.error.reset();
        list.mods.push_back(std::move(mod));
    }
    EXPECT_EQ(write_mod_list(list), json::write_compact(to_json(list)));
    // Record 0 is divisible by every period, so this one-record list still has the invalid byte, a
    // dependency and no error.
    EXPECT_EQ(write_mod_list(ModList{{list.mods.front()}, {}, "", false}),
              json::write_compact(to_json(ModList{{list.mods.front()}, {}, "", false})));
}

TEST(ModTypes, TypeScriptForThePage) {
    TypeCollection types;
    // Registering ModList alone must also bring in the types it refers to, which the lookups below
    // rely on.
    data_type_of<ModList>(types);
    ASSERT_NE(types.find("InstalledMod"), nullptr);
    ASSERT_NE(types.find("Dependency"), nullptr);
    const std::string kind = typescript_declaration(*types.find("ModSourceKind"));
    // The semicolon is part of the last variant's text, so "assembly" has to close the union.
    for (const char* variant :
         {R"(| "folder")", R"(| "zip")", R"(| "sourceCode")", R"(| "assembly";)"}) {
        EXPECT_NE(kind.find(variant), std::string::npos) << variant << "\n" << kind;
    }
    const std::string mod = typescript_declaration(*types.find("InstalledMod"));
    // Only these lines are searched for, so a new field does not break the test. Optionals must
    // read as "| null", while a plain bool such as isActive must not.
    for (const char* line : {"sizeBytes: number | null;", "requiredOnClient: boolean | null;",
                             "manifestName: string | null;", "dependencies: Dependency[];",
                             "sourceKind: ModSourceKind;", "isActive: boolean;"}) {
        EXPECT_NE(mod.find(line), std::string::npos) << line << "\n" << mod;
    }
}

}  // namespace
}  // namespace tovrin::mods
