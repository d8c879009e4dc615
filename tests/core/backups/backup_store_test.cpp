// Backups sharing the saves store, retention, deleting and pruning.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "core/backups/backup_listing.h"
#include "core/backups/backup_pruning.h"
#include "core/backups/backup_restore.h"
#include "core/backups/backup_writer.h"
#include "core/backups/save_store.h"
#include "core/backups/backup_fixture.h"
#include "support/temp_dir.h"

namespace tovrin::backups {
namespace {

namespace fs = std::filesystem;
using tovrin::testing::TempDir;

// Gives the bare names of the store folder's direct children as a set, so comparisons don't depend
// on the order the directory is listed in. The iterator throws when the store folder is missing,
// so a test can only call this once a store exists.
std::set<std::string> store_entries(const fs::path& backups_dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(backups_dir / kSavesStoreName))
        names.insert(entry.path().filename().string());
    return names;
}

// The null pointer stands where the cancelled-backup test passes its flag, so backups made through
// this helper can't be cancelled.
BackupRequest request_for(const fs::path& backups_dir, const fs::path& data) {
    return {backups_dir, data, "1.21.5", nullptr, {}};
}

// The counts follow from the fixture's two saves, one file and one folder. Two backups of the same
// bytes give 2 entries, and a changed world file adds a third. An entry goes only when the last
// backup naming it is deleted.
TEST(BackupStore, UnchangedWorldsShareOneEntryAndAChangedOneGetsItsOwn) {
    TempDir temp;
    const fs::path data = testing::make_data_folder(temp);
    const fs::path backups_dir = temp / "backups";
    auto first = write_data_backup(request_for(backups_dir, data));
    auto second = write_data_backup(request_for(backups_dir, data));
    ASSERT_TRUE(first.ok() && second.ok());
    // Equal content still gives two separate backups: only the saves are shared, not the ids.
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(store_entries(backups_dir).size(), 2u) << "one file save, one folder save";

    // Only the file save changes here. The third backup reuses the folder save's entry and adds
    // one for the new world, so 2 becomes 3.
    temp.write("data/Saves/world.vcdbs", "played since");
    auto third = write_data_backup(request_for(backups_dir, data));
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(store_entries(backups_dir).size(), 3u);

    // Deleting a backup also clears store entries that nothing names any more, without a separate
    // prune call. Here the second backup names the same two entries as the first, so none may go.
    ASSERT_TRUE(delete_backup(backups_dir, first->id).ok());
    EXPECT_EQ(store_entries(backups_dir).size(), 3u) << "the second backup still names them";
    // Now no backup names the old world file. The third one still needs the folder save and the
    // new world, which leaves 2.
    ASSERT_TRUE(delete_backup(backups_dir, second->id).ok());
    EXPECT_EQ(store_entries(backups_dir).size(), 2u) << "the old world's entry went";
}

TEST(BackupStore, AStoreEntryIsNamedByTheBytesItHolds) {
    TempDir temp;
    const fs::path save = temp.write("world.vcdbs", "abc");
    // The last argument tells whether the save is a folder.
    auto ref = store_save(temp / "backups", save, "world.vcdbs", false);
    ASSERT_TRUE(ref.ok());
    // This is the SHA-256 of the three bytes in upper-case hex. Neither the file's name nor its
    // location goes into the hash, otherwise equal worlds could not share an entry.
    EXPECT_EQ(ref->hash, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_EQ(tovrin::testing::read_file(saves_store_path(temp / "backups", *ref)), "abc");
    // Nothing exists at this path, so hashing has to fail. A missing save must not pass for an
    // empty one, which does have a hash, as the next check shows.
    auto empty_folder = hash_save(temp / "backups" / kSavesStoreName / "missing", true);
    EXPECT_FALSE(empty_folder.ok());
    fs::create_directories(temp / "empty");
    auto empty = hash_save(temp / "empty", true);
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->hash, "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
}

// Links in a folder save, and a save that is itself a link, are neither followed, hashed nor
// copied: a loop cannot make the walk endless and nothing outside the saves reaches the store.
TEST(BackupStore, LinksInSavesAreNeverFollowedHashedOrCopied) {
    TempDir temp;
    const fs::path data = testing::make_data_folder(temp);
    temp.write("outside/secret", "not a save");
    const fs::path folder_save = data / "Saves/folder save";
    // The baseline is taken before any link exists, so that the same folder can be hashed again
    // with links in it.
    auto plain = hash_save(folder_save, true);
    // The target is relative to the folder holding the link, so it leads to Saves, which contains
    // this folder again. A walk that followed it would descend without end.
    fs::create_directory_symlink("..", folder_save / "loop");
    fs::create_directory_symlink(temp / "outside", folder_save / "sub/out");
    fs::create_symlink(temp / "outside/secret", folder_save / "secret");
    // Here the save itself is the link, so the whole save has to be left out of the manifest.
    fs::create_directory_symlink(temp / "outside", data / "Saves/linked save");
    auto linked = hash_save(folder_save, true);
    ASSERT_TRUE(plain.ok() && linked.ok());
    // Three links were added and neither the hash nor the size moved, so a link doesn't even count
    // by its name.
    EXPECT_EQ(linked->hash, plain->hash);
    EXPECT_EQ(linked->size, plain->size);

    const fs::path backups_dir = temp / "backups";
    auto made = write_data_backup(request_for(backups_dir, data));
    ASSERT_TRUE(made.ok()) << made.error().text();
    const auto manifest = read_backup_manifest(made->path);
    ASSERT_TRUE(manifest.has_value());
    std::set<std::string> names;
    for (const SaveRef& save : manifest->saves) names.insert(save.relative_path);
    EXPECT_EQ(names, (std::set<std::string>{"folder save", "world.vcdbs"}));
    // The order of the two saves in the manifest isn't assumed; the folder save is picked by its
    // flag.
    const SaveRef& stored = manifest->saves[0].is_directory ? manifest->saves[0] : manifest->saves[1];
    // The stored copy has the real files and the real subfolder, but no trace of "loop", "sub/out"
    // or "secret".
    EXPECT_EQ(testing::tree(saves_store_path(backups_dir, stored)),
              (std::map<std::string, std::string>{{"region", "region bytes"},
                                                  {"sub", "<dir>"},
                                                  {"sub/chunk", "chunk bytes"}}));
}

TEST(BackupStore, PruningKeepsWhatAnyReadableManifestNamesAndStopsOnAnUnreadableDisk) {
    TempDir temp;
    const fs::path data = testing::make_data_folder(temp);
    const fs::path backups_dir = temp / "backups";
    auto made = write_data_backup(request_for(backups_dir, data));
    ASSERT_TRUE(made.ok());
    const auto manifest = read_backup_manifest(made->path);
    ASSERT_TRUE(manifest);

    // A folder backup with an empty creation time is not listed but still restorable by id.
    DataBackupManifest undated = *manifest;
    // An empty creation time keeps the backup out of the listing. Pruning by the listing alone
    // would therefore drop saves this backup still needs.
    undated.created_on_utc.clear();
    temp.write("backups/old folder/data-backup.json", write_backup_manifest(undated));
    // With the zip gone, the undated folder backup is the only one naming the two stored saves.
    fs::remove(made->path);
    // The name is no hash, so pruning has to leave this folder alone. It accounts for one of the 3
    // names expected below, next to the two saves.
    temp.write("backups/.saves/left.dir.tmp/x", "kept: not a store entry");
    prune_saves_store(backups_dir);
    EXPECT_EQ(store_entries(backups_dir).size(), 3u);

    // A manifest that can't be read from the disk (a link loop here) stops the whole prune.
    fs::remove_all(backups_dir / "old folder");
    // The link points at itself, so opening it fails. With the folder backup removed as well, no
    // readable manifest names the two saves, and only the stop keeps them: an unread manifest
    // might have named them.
    fs::create_symlink("loop.zip", backups_dir / "loop.zip");
    prune_saves_store(backups_dir);
    EXPECT_EQ(store_entries(backups_dir).size(), 3u);

    // Once the obstacle is gone the same call removes both unnamed saves, which shows that the
    // link alone had held it back.
    fs::remove(backups_dir / "loop.zip");
    prune_saves_store(backups_dir);
    EXPECT_EQ(store_entries(backups_dir), std::set<std::string>{"left.dir.tmp"});
}

TEST(BackupStore, DeletingRefusesIdsThatAreNotPlainNamesAndRemovesALinkAsALink) {
    TempDir temp;
    const fs::path backups_dir = temp / "backups";
    fs::create_directories(backups_dir);
    // An id becomes part of a path that gets deleted. Empty ids, both kinds of slash, a colon and
    // a leading dot are refused by name, so an id can't point at the store, the parent folder or
    // anything outside the backups folder.
    for (const char* id : {"", "a/b", "a\\b", "c:x", ".saves", "..", ".hidden"}) {
        auto deleted = delete_backup(backups_dir, id);
        ASSERT_FALSE(deleted.ok()) << id;
        EXPECT_NE(deleted.error().text().find("not a backup"), std::string::npos) << id;
    }
    // This id passes the name check but is no backup. It fails with a different message, and the
    // file must survive.
    temp.write("backups/notes.txt", "text");
    auto unreadable = delete_backup(backups_dir, "notes.txt");
    ASSERT_FALSE(unreadable.ok());
    EXPECT_NE(unreadable.error().text().find("This backup can't be read."), std::string::npos);
    EXPECT_TRUE(fs::exists(backups_dir / "notes.txt"));

    // A complete folder backup outside the backups folder, reachable only through the link made
    // below.
    temp.write("elsewhere/data-backup.json",
               "{\"Id\":\"x\",\"CreatedOnUtc\":\"2024-05-01T10:00:00Z\",\"Saves\":[]}");
    temp.write("elsewhere/Data/keep.txt", "keep");
    fs::create_directory_symlink(temp / "elsewhere", backups_dir / "linked");
    ASSERT_TRUE(delete_backup(backups_dir, "linked").ok());
    // symlink_status looks at the link itself. A plain exists follows links and would also report
    // false for a link left dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(backups_dir / "linked")));
    EXPECT_TRUE(fs::exists(temp / "elsewhere" / "Data" / "keep.txt"));
}

TEST(BackupStore, RetentionKeepsTheNewestOfTheSameFolderAndVersionButNeverTheProtectedOne) {
    TempDir temp;
    const fs::path data = testing::make_data_folder(temp);
    const fs::path backups_dir = temp / "backups";
    // Writes a folder backup made of a manifest alone, with no saves, and returns its path so that
    // it can be checked or passed as the protected backup.
    const auto write_manifest = [&](const std::string& name, const std::string& created,
                                    const std::optional<std::string>& source,
                                    const std::string& version) {
        temp.write("backups/" + name + "/data-backup.json",
                   write_backup_manifest({name, created, source, version, {}, {}}));
        return backups_dir / name;
    };
    // Differs from the data folder's path only by the trailing slash.
    const std::string folder_variant = data.string() + "/";
    const fs::path oldest = write_manifest("a", "2024-01-01T00:00:00Z", folder_variant, "1.21.5");
    const fs::path older = write_manifest("b", "2024-02-01T00:00:00Z", data.string(), "1.21.5");
    // The next three each differ from the new backup in one respect: the version, the source
    // folder, or having no recorded source. Retention must not count them as the same series, old
    // as they are.
    const fs::path other_version = write_manifest("c", "2024-01-01T00:00:00Z", data.string(), "1.20");
    const fs::path other_folder = write_manifest("d", "2024-01-01T00:00:00Z", "/elsewhere", "1.21.5");
    const fs::path no_source = write_manifest("e", "2024-01-01T00:00:00Z", std::nullopt, "1.21.5");

    // Keeps 1 backup and protects "a". The new backup takes the single place, "a" stays because it
    // is protected, and "b" goes although it is newer than "a". That "b" goes also shows that
    // "1.21.5 (stable)" and "1.21.5" count as the same version.
    auto made = make_data_backup({backups_dir, data, "1.21.5 (stable)", nullptr, {}}, 1, oldest);
    ASSERT_TRUE(made.ok());
    EXPECT_TRUE(fs::exists(made->path));
    EXPECT_TRUE(fs::exists(oldest)) << "the backup about to be restored stays";
    EXPECT_FALSE(fs::exists(older));
    EXPECT_TRUE(fs::exists(other_version));
    EXPECT_TRUE(fs::exists(other_folder));
    EXPECT_TRUE(fs::exists(no_source));
}

TEST(BackupStore, ACancelledBackupLeavesNoZipAndNoStoreEntry) {
    TempDir temp;
    const fs::path data = testing::make_data_folder(temp);
    const fs::path backups_dir = temp / "backups";
    // The flag is set before the backup starts, so the first check of it already ends the work.
    std::atomic<bool> cancel{true};
    auto made = write_data_backup({backups_dir, data, std::nullopt, &cancel, {}});
    ASSERT_FALSE(made.ok());
    EXPECT_NE(made.error().text().find("Cancelled."), std::string::npos);
    // The store folder may remain after a cancel, but no finished or half-written zip may lie
    // beside it.
    for (const auto& entry : fs::directory_iterator(backups_dir))
        EXPECT_EQ(entry.path().filename(), kSavesStoreName) << entry.path();
    EXPECT_TRUE(store_entries(backups_dir).empty());
}

}  // namespace
}  // namespace tovrin::backups

namespace tovrin::backups {
namespace {

// What killed backups left (a zip being written on an earlier day, a store entry being copied,
// the complete store entries of a backup whose zip never got its name) goes at the next backup,
// and nothing else of the folder.
TEST(BackupStore, TheNextBackupRemovesWhatKilledBackupsLeft) {
    TempDir temp;
    const fs::path data = testing::make_data_folder(temp);
    const fs::path backups_dir = temp / "backups";
    // Has the length and the characters of a real hash, so the names built from it count as store
    // entries, unlike "left.dir.tmp" in the pruning test.
    const std::string orphan(64, 'A');
    temp.write("backups/2020-01-01-001.zip.tmp", "half a zip");
    // A complete entry under its final name. Only the lack of a manifest naming it marks it as
    // left over.
    temp.write("backups/.saves/" + orphan + ".file", "a world of a killed backup");
    temp.write("backups/.saves/" + orphan + ".dir.tmp/region", "half a copy");
    temp.write("backups/.2020-01-01-002.zip.999999999-1-0123abcd.tmp", "a zip of a gone writer");
    // A player's files beside the backups, named like temporaries but not as this program names
    // them, stay.
    const std::vector<std::string> players = {"notes.txt", "notes.zip.tmp", "2020-01-01-x.zip.tmp",
                                              ".notes.zip.999999999-1-0123abcd.tmp"};
    for (const auto& name : players) temp.write("backups/" + name, "not ours");
    // The clean-up is part of writing a backup; no prune is called here.
    auto made = write_data_backup(request_for(backups_dir, data));
    ASSERT_TRUE(made.ok()) << made.error().text();
    EXPECT_FALSE(fs::exists(backups_dir / "2020-01-01-001.zip.tmp"));
    EXPECT_FALSE(fs::exists(backups_dir / ".2020-01-01-002.zip.999999999-1-0123abcd.tmp"));
    for (const auto& name : players) EXPECT_TRUE(fs::exists(backups_dir / name)) << name;
    const auto manifest = read_backup_manifest(made->path);
    ASSERT_TRUE(manifest);
    // The store must equal exactly what the new manifest names. That catches leftovers that stayed
    // and also new entries removed by mistake.
    std::set<std::string> expected;
    for (const SaveRef& save : manifest->saves)
        expected.insert(saves_store_path(backups_dir, save).filename().string());
    EXPECT_EQ(store_entries(backups_dir), expected);
}

}  // namespace
}  // namespace tovrin::backups
