/*
 * Exercises the folder store that holds modlists, groups and backups: listing, summarizing,
 * saving, overwriting, loading and fingerprinting. The tests lay out a temporary manager folder
 * with Modlists and Backups beneath it, call the store, and then inspect the returned summaries or
 * the files left on disk. A stored list is addressed by an id, its path relative to the manager
 * folder, such as "Modlists/sub/inner.json"; saving returns that id, and the summary, overwrite
 * and load calls take it.
 */
#include <gtest/gtest.h>

#include "command_line_tool.h"
#include "core/describe/json.h"
#include "core/fsutil.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/list_summaries.h"
#include "core/modlists/store/shared_files.h"
#include "core/modlists/store/stored_list.h"
#include "support/temp_dir.h"

namespace tovrin::modlists {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Moves the file's time back by whole days, so that an order by time does not depend on how
// quickly the files were written.
void set_time(const fs::path& path, int days_ago) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24 * days_ago));
}

std::vector<std::string> ids_of(const std::vector<ModlistSummary>& summaries) {
    std::vector<std::string> ids;
    for (const ModlistSummary& s : summaries) ids.push_back(s.id);
    return ids;
}

// Reads through the parser instead of the store, so a save is checked without relying on the
// store's own reading. A missing name gives an empty string.
std::string read_modlist_file_name(const fs::path& path) {
    return parse_modlist_text(testing::read_file(path)).value().name.value_or("");
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // Directory iteration has no specified order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

// A manager folder with lists in every place the store looks, and in some it does not.
struct ManagerFolder {
    TempDir dir;
    ManagerFolder() {
        dir.write("Modlists/zeta.json", R"({"name": "zeta", "mods": [{"modId": "a"}]})");
        dir.write("Modlists/alpha.json", R"({"name": "Alpha"})");
        dir.write("Modlists/sub/inner.json", R"({"name": "beta"})");
        // Lists are found directly in Modlists and one folder down, so this one, two folders down,
        // must not show up. The nested group, the capital-letter extension and the text file below
        // are left out as well.
        dir.write("Modlists/sub/deeper/lost.json", R"({"name": "lost"})");
        dir.write("Modlists/sub/g.tovringroup", R"({"name": "nested group"})");
        dir.write("Modlists/X.JSON", R"({"name": "capitals"})");
        dir.write("Modlists/notes.txt", "not a list");
        dir.write("Modlists/b.tovringroup", R"({"name": "b", "members": ["zeta.json"]})");
        dir.write("Modlists/A.tovringroup", R"({"name": "A", "members": []})");
        dir.write("Modlists/broken.json", "this is not json");
        // Monday is the older file although its name sorts first, which shows that backups are
        // ordered by time and not by name.
        set_time(dir.write("Backups/monday.json", R"({"name": "Monday"})"), 2);
        set_time(dir.write("Backups/tuesday.json", R"({"name": "Tuesday"})"), 1);
        // Backups are not searched in subfolders, and a group file among them is not listed.
        dir.write("Backups/sub/old.json", R"({"name": "old"})");
        dir.write("Backups/grp.tovringroup", R"({"name": "backup group"})");
    }
    const fs::path& path() const { return dir.path(); }
};

TEST(ListStoredLists, WalksTheStoreInItsFixedOrder) {
    ManagerFolder manager;
    const auto summaries = list_stored_lists(manager.path());
    // Groups come first, then modlists, then backups from newest to oldest. Groups and modlists
    // sort by name without regard to case, not by path: inner.json is named "beta", so it stands
    // between "Alpha" and "broken".
    EXPECT_EQ(ids_of(summaries),
              (std::vector<std::string>{"Modlists/A.tovringroup", "Modlists/b.tovringroup",
                                        "Modlists/alpha.json", "Modlists/sub/inner.json",
                                        "Modlists/broken.json", "Modlists/zeta.json",
                                        "Backups/tuesday.json", "Backups/monday.json"}));
    // The fifth row is the file that does not parse. It keeps its place in the list under its file
    // stem and carries the error, so one bad file does not hide the others.
    const ModlistSummary& broken = summaries[4];
    EXPECT_EQ(broken.name, "broken");
    EXPECT_TRUE(broken.error && broken.error->starts_with("Could not parse "));
    EXPECT_TRUE(broken.mods.empty());
    // A manager folder that does not exist gives an empty list instead of a failure.
    EXPECT_TRUE(list_stored_lists(manager.path() / "nothing here").empty());
}

TEST(SummarizeStoredList, DescribesTheListAndItsLinks) {
    TempDir dir;
    Modlist list;
    // The text fields are untidy on purpose: the padded name must come back trimmed, the blank
    // description and the two-word icon must come back absent, and the plain color must pass
    // unchanged.
    list.name = "  Mine ";
    list.description = "  ";
    list.icon = "two words";
    list.iconColor = "blue";
    // " x " and "X" are one mod once trimmed and compared without case, and the first entry wins
    // with version "1.0". With "off" dropped, three entries become one in the summary.
    list.mods = std::vector<ModlistMod>{{" x ", " 1.0 ", true, std::nullopt, std::nullopt},
                                        {"X", "2", true, std::nullopt, std::nullopt},
                                        {"off", std::nullopt, false, std::nullopt, std::nullopt}};
    list.configurations = std::vector<ModlistConfig>{{"x", "x.json", std::nullopt, "{}"}};
    list.includeModVersions = false;
    list.onlineSubscription =
        OnlineSubscription{"reg", 2, 5, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    // A saved modlist is summarized without its switched-off entries, so the published fingerprint
    // is taken from a copy reduced the same way. That is what lets the summary report no change
    // since publishing.
    Modlist as_loaded = list;
    drop_inactive_entries(as_loaded);
    list.published = PublishedLink{"pub", 3, std::nullopt, modlist_fingerprint(as_loaded)};
    const auto id = save_list_file(dir.path(), ModlistKind::Modlist, "Mine", list, false);
    ASSERT_TRUE(id.ok());
    EXPECT_EQ(*id, "Modlists/Mine.json");

    ModlistSummary summary = stored_list_summary(dir.path(), *id).value();
    EXPECT_EQ(summary.kind, ModlistKind::Modlist);
    EXPECT_EQ(summary.fileName, "Mine.json");
    EXPECT_EQ(summary.name, "Mine");
    EXPECT_EQ(summary.description, std::nullopt);
    EXPECT_EQ(summary.icon, std::nullopt);
    EXPECT_EQ(summary.iconColor, "blue");
    EXPECT_EQ(summary.mods, (std::vector<ModlistModView>{{"x", "1.0", true}}));  // "off" dropped
    EXPECT_EQ(summary.configCount, 1u);
    EXPECT_FALSE(summary.hasVersions);
    EXPECT_EQ(summary.subscription, (SubscriptionView{"reg", 2, 5, true, false}));
    EXPECT_EQ(summary.published, (PublishedView{"pub", 3, false}));
    EXPECT_TRUE(summary.modifiedMs.has_value());

    // The version is part of the fingerprint, while the published link in the list still holds the
    // old one. Saving again therefore makes the summary report a change.
    list.mods->at(0).version = "1.1";  // saved again with another version
    ASSERT_TRUE(overwrite_saved_modlist(dir.path(), *id, list).ok());
    EXPECT_TRUE(stored_list_summary(dir.path(), *id)->published->changed);

    // The same file as a backup keeps the switched-off entry and shows no published view.
    fs::create_directories(dir / "Backups");
    fs::copy_file(dir / "Modlists/Mine.json", dir / "Backups/Mine.json");
    const ModlistSummary backup = stored_list_summary(dir.path(), "Backups/Mine.json").value();
    // Two and not three, because " x " and "X" are still merged in a backup; only the dropping of
    // "off" is skipped.
    EXPECT_EQ(backup.mods.size(), 2u);
    EXPECT_EQ(backup.published, std::nullopt);

    EXPECT_EQ(display_core_error(stored_list_summary(dir.path(), "Modlists/gone.json").error()),
              "I/O error at " + (dir / "Modlists/gone.json").string() +
                  ": That modlist no longer exists.");
}

TEST(ModlistSummary, TravelsWithEveryKeyInOrderAndNullsForAbsentValues) {
    ModlistSummary summary;
    summary.id = "Modlists/a.json";
    summary.fileName = "a.json";
    summary.name = "a";
    summary.configCount = 2;
    summary.published = PublishedView{"r", 1, true};
    // Comparing the whole text pins the key order and the explicit nulls. It also pins the number
    // forms: revision is written as 1.0 and configCount as 2, so a change of either number type
    // would show here.
    EXPECT_EQ(json::write_compact(to_json(summary)),
              R"({"id":"Modlists/a.json","kind":"modlist","fileName":"a.json","name":"a",)"
              R"("description":null,"icon":null,"iconColor":null,"version":null,)"
              R"("gameVersion":null,"uploader":null,"modifiedMs":null,"mods":[],"configCount":2,)"
              R"("hasVersions":false,"error":null,"group":null,"active":false,)"
              R"("downloadsNeeded":0,"subscription":null,)"
              R"("published":{"registryId":"r","revision":1.0,"changed":true}})");
}

TEST(SaveListFile, NeverReplacesWithoutOverwrite) {
    TempDir dir;
    Modlist first;
    first.name = "first";
    ASSERT_TRUE(save_list_file(dir.path(), ModlistKind::Modlist, "a/b", first, false).ok());
    Modlist second;
    second.name = "second";
    // "a/b" and "a:b" both turn into the file name "a_b", so a different requested name still
    // collides with the first list. The refusal must leave the first file as it was.
    const auto refused = save_list_file(dir.path(), ModlistKind::Modlist, "a:b", second, false);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(display_core_error(refused.error()),
              "I/O error at " + (dir / "Modlists/a_b.json").string() + ": \"a_b\" already exists.");
    EXPECT_EQ(read_modlist_file_name(dir / "Modlists/a_b.json"), "first");
    ASSERT_TRUE(save_list_file(dir.path(), ModlistKind::Modlist, "a:b", second, true).ok());
    EXPECT_EQ(read_modlist_file_name(dir / "Modlists/a_b.json"), "second");
    EXPECT_EQ(names_in(dir / "Modlists"), std::vector<std::string>{"a_b.json"});  // no leftovers

    // The kind chooses the folder, and the bytes on disk are exactly what write_modlist_json gives
    // for the list.
    ASSERT_TRUE(save_list_file(dir.path(), ModlistKind::Backup, "b", first, false).ok());
    EXPECT_EQ(testing::read_file(dir / "Backups/b.json"), write_modlist_json(first));
}

TEST(OverwriteSavedModlist, RewritesOnlyExistingSavedModlists) {
    ManagerFolder manager;
    Modlist list;
    list.name = "new";
    ASSERT_TRUE(overwrite_saved_modlist(manager.path(), "Modlists/zeta.json", list).ok());
    EXPECT_EQ(testing::read_file(manager.path() / "Modlists/zeta.json"), write_modlist_json(list));
    // Both ids name files that exist, so the refusal comes from their kind: a backup and a group
    // cannot be overwritten by this call.
    for (const char* id : {"Backups/monday.json", "Modlists/b.tovringroup"}) {
        const auto refused = overwrite_saved_modlist(manager.path(), id, list);
        ASSERT_FALSE(refused.ok());
        EXPECT_TRUE(display_core_error(refused.error())
                        .ends_with(": Only modlists can be changed this way."));
    }
    EXPECT_TRUE(display_core_error(
                    overwrite_saved_modlist(manager.path(), "Modlists/gone.json", list).error())
                    .ends_with(": That modlist no longer exists."));
    // Overwriting must not create a file, or a list deleted in the meantime would come back.
    EXPECT_FALSE(fs::exists(manager.path() / "Modlists/gone.json"));
    // An id that climbs out of the manager folder gets a message of its own, distinct from the one
    // for a missing list.
    EXPECT_TRUE(
        display_core_error(overwrite_saved_modlist(manager.path(), "../zeta.json", list).error())
            .ends_with(": Not a modlist in the manager folder."));
}

TEST(ModlistFingerprint, IgnoresVersionUploaderAndLinks) {
    Modlist list;
    list.name = "n";
    list.mods = std::vector<ModlistMod>{{"a", "1", true, std::nullopt, std::nullopt}};
    const std::string base = modlist_fingerprint(list);
    // The fingerprint is 24 lowercase hexadecimal digits.
    EXPECT_EQ(base.size(), 24u);
    EXPECT_EQ(base.find_first_not_of("0123456789abcdef"), std::string::npos);
    Modlist same = list;
    // All four fields are set at once, and the fingerprint must still match. The list's own
    // version is ignored, unlike the version of a mod, which is changed further down.
    same.version = "2";
    same.uploader = "me";
    same.onlineSubscription = OnlineSubscription{};
    same.published = PublishedLink{"r", 1, "t", "f"};
    EXPECT_EQ(modlist_fingerprint(same), base);
    Modlist other = list;
    other.exclusive = true;
    EXPECT_NE(modlist_fingerprint(other), base);
    // Starts again from the base list, so that the mod version is the only difference and the
    // earlier change to exclusive cannot account for the result.
    other = list;
    other.mods->at(0).version = "2";
    EXPECT_NE(modlist_fingerprint(other), base);
}

TEST(LoadStoredList, LoadsEachKindItsOwnWay) {
    TempDir dir;
    // The same text goes into both folders, so any difference between the loaded lists comes from
    // the folder alone: one mod as a modlist, two as a backup.
    const std::string text =
        R"({"name": "L", "mods": [{"modId": "a"}, {"modId": "b", "isActive": false}]})";
    dir.write("Modlists/l.json", text);
    dir.write("Backups/l.json", text);
    dir.write("Modlists/g.tovringroup", R"({"name": " ", "members": ["l.json"]})");
    const StoredList modlist = load_stored_list(dir.path(), "Modlists/l.json").value();
    EXPECT_EQ(modlist.kind, ModlistKind::Modlist);
    EXPECT_EQ(modlist.list.mods->size(), 1u);
    EXPECT_EQ(load_stored_list(dir.path(), "Backups/l.json")->list.mods->size(), 2u);
    const StoredList group = load_stored_list(dir.path(), "Modlists/g.tovringroup").value();
    EXPECT_EQ(group.kind, ModlistKind::Group);
    EXPECT_EQ(group.id, "Modlists/g.tovringroup");
    EXPECT_EQ(group.list.name, "g");  // a blank group name gives the file's stem
    // The group takes its mods from its member l.json, whose switched-off entry is dropped here
    // too.
    EXPECT_EQ(group.list.mods->size(), 1u);
    EXPECT_FALSE(load_stored_list(dir.path(), "Modlists/none.json").ok());
}

TEST(SummarizeStoredList, CountsPackedConfigFilesWithoutUnpackingThem) {
    TempDir dir;
    // A tiny stream that unpacks to just under the cap of one text, a hundred times in one list:
    // together far past what one list may unpack.
    const std::string near_cap =
        "br64:" +
        testing::run_command_line(dir, "head -c 16000000 /dev/zero | brotli -c | base64 -w0");
    // The JSON is assembled by hand. The packed text can go in unescaped because base64 uses no
    // quotes or backslashes, and -w0 keeps line breaks out of it.
    std::string text = R"({"name": "Heavy", "mods": [)";
    for (int i = 0; i < 100; ++i) {
        text += (i ? "," : "") + std::string(R"({"modId": "m)") + std::to_string(i) +
                R"(", "configurationContent": ")" + near_cap + R"("})";
    }
    dir.write("Modlists/heavy.json", text + "]}");
    dir.write("Modlists/g.tovringroup", R"({"name": "G", "members": ["heavy.json"]})");

    const auto summaries = list_stored_lists(dir.path());
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0].name, "G");
    // The group has no configs of its own; the 100 come from its member. Counting them must not
    // unpack anything, or the cap on a list would be hit here as well.
    EXPECT_EQ(summaries[0].configCount, 100u);
    EXPECT_EQ(summaries[1].name, "Heavy");
    EXPECT_EQ(summaries[1].error, std::nullopt);
    EXPECT_EQ(summaries[1].mods.size(), 100u);
    EXPECT_EQ(summaries[1].configCount, 100u);
    // Loading it for use unpacks, and refuses it.
    const auto loaded = load_stored_list(dir.path(), "Modlists/heavy.json");
    // One text unpacks to 16,000,000 bytes and the limit is 33,554,432. Two texts, 32,000,000
    // bytes, still fit, and the third would bring the total to 48,000,000, far short of all 100.
    ASSERT_FALSE(loaded.ok());
    EXPECT_TRUE(display_core_error(loaded.error())
                    .ends_with("The modlist is damaged: its packed config files unpack to more "
                               "than 32 MiB"));
}

TEST(PrunableBackupFiles, LeavesThePreviousVersionsBackupsAlone) {
    TempDir dir;
    dir.write("Backups/2024-05-01 10.00.json", "{}");
    dir.write("Backups/x_AppStarted.json", "{}");
    dir.write("Backups/y -- AppStarted 2.json", "{}");
    dir.write("Backups/z.JSON", "{}");
    dir.write("Backups/notes.txt", "");
    std::vector<std::string> names;
    // push_back relies on a path converting implicitly to std::string, which works where native
    // paths are made of char. Only one of the five files is expected, so the directory order does
    // not matter.
    for (const fs::path& p : prunable_backup_files(dir / "Backups")) names.push_back(p.filename());
    EXPECT_EQ(names, std::vector<std::string>{"2024-05-01 10.00.json"});
}

TEST(WriteTextAtomically, CreatesFoldersAndLeavesNoTemporaryFile) {
    TempDir dir;
    // The first call has to create both folders, and the second has to replace a file that is
    // already there.
    ASSERT_TRUE(write_text_atomically(dir / "a/b/c.json", "one").ok());
    ASSERT_TRUE(write_text_atomically(dir / "a/b/c.json", "two").ok());
    EXPECT_EQ(testing::read_file(dir / "a/b/c.json"), "two");
    // A temporary file left beside the target would appear as a second name.
    EXPECT_EQ(names_in(dir / "a/b"), std::vector<std::string>{"c.json"});
    dir.write("file", "");
    // "file" is a regular file and cannot act as a folder, so the failure must come back as a
    // status.
    EXPECT_FALSE(write_text_atomically(dir / "file/x.json", "x").ok());
}

}  // namespace
}  // namespace tovrin::modlists
