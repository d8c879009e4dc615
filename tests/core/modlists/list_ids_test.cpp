/*
 * Checks how list ids, paths under the manager folder and stored file names turn into one another.
 * An id is a relative path with forward slashes: resolve_list_id turns it into a kind and a path,
 * list_id_of_path goes back, and stored_list_id builds a new id from a display name. The later
 * tests cover the file time, relative paths and the trimming of mod references that list handling
 * also needs. The tests share no state, and just the file time test touches the disk.
 */
#include "core/modlists/store/list_ids.h"

#include <gtest/gtest.h>

#include "core/modlists/format/online_records.h"
#include "core/modlists/store/shared_files.h"
#include "core/mods/configs/config_paths.h"
#include "support/temp_dir.h"

namespace tovrin::modlists {
namespace {

namespace fs = std::filesystem;

// The accepted forms are Modlists/x.json, the same with one subfolder, Modlists/x.tovringroup and
// Backups/x.json. Folder and extension are matched by case, and an id that would need normalising,
// such as one with a double slash or a dot component, is refused instead of repaired.
TEST(ResolveListId, AcceptsExactlyTheFourForms) {
    const fs::path manager = "/m";
    struct Case {
        const char* id;
        std::optional<ModlistKind> kind;
    };
    const Case cases[] = {
        {"Modlists/a.json", ModlistKind::Modlist},
        {"Modlists/sub/a.json", ModlistKind::Modlist},
        {"Modlists/a.tovringroup", ModlistKind::Group},
        {"Backups/a.json", ModlistKind::Backup},
        {"Modlists/a/b/c.json", std::nullopt},
        {"Modlists/sub/a.tovringroup", std::nullopt},
        {"Backups/sub/a.json", std::nullopt},
        {"Modlists/a.JSON", std::nullopt},
        {"modlists/a.json", std::nullopt},
        {"Modlists/a.pdf", std::nullopt},
        {"Modlists/.json", std::nullopt},
        {"Other/a.json", std::nullopt},
        {"Modlists\\a.json", std::nullopt},
        {"Modlists//a.json", std::nullopt},
        {"Modlists/./a.json", std::nullopt},
        {"Modlists/../a.json", std::nullopt},
        {"Modlists/c:a.json", std::nullopt},
        {"Modlists", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto resolved = resolve_list_id(manager, c.id);
        if (c.kind) {
            ASSERT_TRUE(resolved.ok()) << c.id;
            EXPECT_EQ(resolved->kind, *c.kind) << c.id;
            EXPECT_EQ(resolved->path, manager / c.id);
        } else {
            ASSERT_FALSE(resolved.ok()) << c.id;
            // The error names the id as it was given, not the joined path, so an empty id leaves
            // nothing between "at" and the colon.
            EXPECT_EQ(
                display_core_error(resolved.error()),
                std::string("I/O error at ") + c.id + ": Not a modlist in the manager folder.");
        }
    }
}

TEST(ListIdOfPath, GivesIdsOnlyForStoredListsInsideTheManagerFolder) {
    const fs::path manager = "/home/p/Tovrin";
    EXPECT_EQ(list_id_of_path(manager, manager / "Modlists" / "sub" / "a.json"),
              "Modlists/sub/a.json");
    // Joining an empty component gives the folder a trailing separator, which must not change the
    // id.
    EXPECT_EQ(list_id_of_path(manager / "", manager / "Backups" / "b.json"), "Backups/b.json");
    EXPECT_EQ(list_id_of_path(manager, manager / "Modlists/sub/deeper/a.json"), std::nullopt);
    EXPECT_EQ(list_id_of_path(manager, "/home/p/Other/Modlists/a.json"), std::nullopt);
    // TovrinX begins with the same characters as Tovrin, so folders have to be compared by
    // component and not as a string prefix.
    EXPECT_EQ(list_id_of_path(manager, "/home/p/TovrinX/Modlists/a.json"), std::nullopt);
    // Joining paths does not resolve the two dots, so they are still there to be refused.
    EXPECT_EQ(list_id_of_path(manager, manager / "Modlists/../x.json"), std::nullopt);
}

TEST(StoredListId, SanitisesTheNameWithTheKindsFallback) {
    // The outer blanks go, and the slash and the colon each become an underscore.
    EXPECT_EQ(stored_list_id(ModlistKind::Modlist, " a/b:c "), "Modlists/a_b_c.json");
    EXPECT_EQ(stored_list_id(ModlistKind::Modlist, " ... "), "Modlists/Modlist.json");
    EXPECT_EQ(stored_list_id(ModlistKind::Backup, "2024-01-02 10.00"),
              "Backups/2024-01-02 10.00.json");
    EXPECT_EQ(stored_list_id(ModlistKind::Group, ""), "Modlists/Modlist group.tovringroup");
}

TEST(StoredListId, CutsALongNameAtACharacterBoundary) {
    std::string cjk;
    for (int i = 0; i < 84; ++i) cjk += "\xE6\xBC\xA2";  // 84 three-byte characters, 252 bytes
    const std::string id = stored_list_id(ModlistKind::Modlist, cjk);
    // The name is limited to 200 bytes: 66 characters take 198, and a 67th would reach 201 and be
    // split.
    EXPECT_EQ(id, "Modlists/" + cjk.substr(0, 66 * 3) + ".json") << "66 whole characters";
    // A cut that lays bare a blank or a dot at the end drops it, as the sanitiser does.
    const std::string dotted = std::string(199, 'a') + ". tail";
    EXPECT_EQ(stored_list_id(ModlistKind::Backup, dotted),
              "Backups/" + std::string(199, 'a') + ".json");
    const auto group = stored_list_id(ModlistKind::Group, std::string(300, 'g'));
    // The extension does not count towards the 200 bytes.
    EXPECT_EQ(group, "Modlists/" + std::string(200, 'g') + ".tovringroup");
    EXPECT_TRUE(resolve_list_id("/m", id).ok());
}

TEST(FileModifiedMs, ReadsTheTimeInMilliseconds) {
    testing::TempDir dir;
    const auto file = dir.write("a.json", "{}");
    const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // A time one day back differs from the moment of writing, so a result taken from the current
    // time would fail.
    fs::last_write_time(file, when);
    const double expected =
        static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::file_clock::to_sys(when).time_since_epoch())
                                .count());
    EXPECT_EQ(file_modified_ms(file), expected);
    EXPECT_EQ(file_modified_ms(dir / "missing.json"), std::nullopt);
}

TEST(NormalizeRelativePath, KeepsOrdinaryComponentsOnly) {
    EXPECT_EQ(mods::normalize_relative_path("  a\\b//./c.json "), fs::path("a/b/c.json"));
    EXPECT_EQ(mods::normalize_relative_path("a/<b>.json"), fs::path("a/_b_.json"));
    // Two dots are refused even where the path would stay inside, as in a/../x.json, and so is a
    // path with no component left.
    for (const char* refused : {"../x.json", "a/../x.json", "C:/x.json", "", "  ", "/./"})
        EXPECT_EQ(mods::normalize_relative_path(refused), std::nullopt) << refused;
    EXPECT_EQ(relative_path_text(fs::path("a/b/../c")), "a/b/../c");
    EXPECT_EQ(relative_path_text(fs::path("/a/b")), "\\a/b");
}

TEST(TrimmedNonEmptyAndModRefs, TrimAndSkipBlanks) {
    EXPECT_EQ(trimmed_non_empty({" a ", "", "  ", "b"}), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(read_mod_ref(json::Json::parse(R"({"modId": " x ", "version": " 1 "})")),
              (cloud::RegistryMod{"x", "1"}));
    // A version that is not a string is dropped while the mod itself is kept.
    EXPECT_EQ(read_mod_ref(json::Json::parse(R"({"modId": "x", "version": 1})")),
              (cloud::RegistryMod{"x", std::nullopt}));
    EXPECT_EQ(read_mod_ref(json::Json::parse(R"({"modId": "  "})")), std::nullopt);
    EXPECT_EQ(read_mod_ref(json::Json::parse(R"(["x"])")), std::nullopt);
}

}  // namespace
}  // namespace tovrin::modlists
