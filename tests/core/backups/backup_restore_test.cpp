// Restoring data backups: the round trip, crafted archives that try to write elsewhere, and
// failures that must leave the data folder exactly as it was.
#include <gtest/gtest.h>
#include <zip.h>

#include "core/backups/backup_listing.h"
#include "core/backups/backup_restore.h"
#include "core/backups/backup_writer.h"
#include "core/backups/save_store.h"
#include "core/backups/backup_fixture.h"
#include "core/mods/zip_builder.h"
#include "support/temp_dir.h"

namespace tovrin::backups {
namespace {

namespace fs = std::filesystem;
using tovrin::testing::TempDir;

// Runs replace_data_folder on backups made by write_data_backup and on crafted ones, then compares
// the whole folder tree with the one expected. A restore puts the archive's Data part and the
// saves named in the manifest, fetched from the store by hash, in place of the old data. Entries
// with an unfit path are skipped and the restore goes on, while a missing or damaged source fails
// it and the old tree must come back unchanged. Snapshots are therefore taken right before the
// restore, after the last change to the folder. This empty callback serves the tests that ignore
// progress.
const BackupProgress kNoProgress;

// Id, time and version are fixed, so crafted backups differ only in their entries and in the saves
// listed here.
std::string manifest_text(const std::vector<SaveRef>& saves = {}) {
    return write_backup_manifest({"crafted", "2024-05-01T10:00:00Z", "/data", "1.21.5", saves, {}});
}

// A zip backup from libzip with the given entries and a manifest; `link` names an entry
// recorded as a symbolic link.
fs::path crafted_zip(const fs::path& path, std::vector<mods::testing::ZipEntry> entries,
                     const std::string& link = {}, const std::vector<SaveRef>& saves = {}) {
    // The manifest goes in last, so the caller's first entry stays first in the file, which the
    // corruption case below relies on.
    entries.emplace_back("data-backup.json", manifest_text(saves));
    mods::testing::write_zip(path, entries);
    if (!link.empty()) {
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), 0, &error);
        const zip_int64_t index = zip_name_locate(archive, link.c_str(), 0);
        // The upper 16 bits of the external attributes hold the Unix mode, and 0120777 is a
        // symbolic link with full permissions. The entry's content then acts as the link's target.
        // The change reaches the file when the archive is closed.
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                         ZIP_OPSYS_UNIX, (0120777u << 16));
        zip_close(archive);
    }
    return path;
}

TEST(BackupRestore, RestoringGivesBackTheSavedFolderAndKeepsTheBackupsFolderInside) {
    TempDir temp;
    const fs::path data = testing::make_data_folder(temp);
    fs::remove(data / "Mods" / "loop");
    const fs::path backups_dir = data / "Backups here";  // inside the data folder
    auto made = write_data_backup({backups_dir, data, "1.21.5", nullptr, {}});
    ASSERT_TRUE(made.ok()) << made.error().text();
    // Folders are left out of the snapshot because a backup keeps files only: the empty Logs
    // folder would otherwise count as a difference. The cache is dropped next, since a backup
    // doesn't hold it.
    auto saved = testing::tree(data, false);
    saved.erase("Cache/c.bin");
    // The backups folder stays in place through a restore and isn't part of the backup, so its
    // files are taken out of both snapshots. erase returns the next element, which is why the loop
    // header doesn't advance.
    for (auto it = saved.begin(); it != saved.end();)
        it = it->first.starts_with("Backups here") ? saved.erase(it) : std::next(it);

    // One file is added and one is overwritten, so the restore has to remove the first and bring
    // back the old content of the second.
    temp.write("data/Mods/new.zip", "installed later");
    temp.write("data/Saves/world.vcdbs", "played later");
    std::vector<std::string> labels;
    const BackupProgress progress = [&](std::uint64_t, std::uint64_t, const std::string& label) {
        labels.push_back(label);
    };
    ASSERT_TRUE(replace_data_folder(backups_dir, made->id, data, progress).ok());
    auto restored = testing::tree(data, false);
    for (auto it = restored.begin(); it != restored.end();)
        it = it->first.starts_with("Backups here") ? restored.erase(it) : std::next(it);
    EXPECT_EQ(restored, saved);
    EXPECT_TRUE(fs::exists(made->path)) << "the backups folder stayed in place";
    EXPECT_FALSE(fs::exists(data / kPreviousDataName));
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back(), "Done");
}

TEST(BackupRestore, EntriesThatWouldLandOutsideOrAreLinksAreSkipped) {
    TempDir temp;
    // The data folder sits one level below `game`, so `Data/../x` and `Data/a/../../x` would both
    // land at game/x, where the tree check on `game` sees them.
    const fs::path data = temp / "game" / "data";
    temp.write("game/data/clientsettings.json", "{}");
    crafted_zip(
        temp / "backups" / "crafted.zip",
        {{"Data/ok.txt", "fine"},
         {"Data/../x", "escape"},
         {"Data/a/../../x", "escape"},
         {"/abs", "escape"},
         {"C:/drive", "escape"},
         {"Data\\back", "escape"},
         {"Data/.tovrin-restore-previous/x", "into the aside folder"},
         {"Data/link", "../../outside"},
         {"Top.txt", "outside Data"}},
        "Data/link");
    // Unfit entries don't fail the restore. The old clientsettings.json is gone afterwards because
    // the archive has none: the folder is replaced, not merged.
    ASSERT_TRUE(replace_data_folder(temp / "backups", "crafted.zip", data, kNoProgress).ok());
    EXPECT_EQ(testing::tree(data), (std::map<std::string, std::string>{{"ok.txt", "fine"}}));
    EXPECT_EQ(testing::tree(temp / "game"),
              (std::map<std::string, std::string>{{"data", "<dir>"}, {"data/ok.txt", "fine"}}));
    EXPECT_FALSE(fs::exists(temp / "x"));
}

TEST(BackupRestore, EntriesThatWouldLandInTheBackupsFolderAreSkipped) {
    TempDir temp;
    const fs::path data = temp / "data";
    temp.write("data/clientsettings.json", "{}");
    const fs::path backups_dir = data / "Backups";
    // The backup being restored lies in the very folder that its first entry aims at, so both the
    // planted file and the survival of b.zip are checked.
    crafted_zip(backups_dir / "b.zip", {{"Data/Backups/planted.zip", "x"}, {"Data/a.txt", "a"}});
    ASSERT_TRUE(replace_data_folder(backups_dir, "b.zip", data, kNoProgress).ok());
    EXPECT_FALSE(fs::exists(backups_dir / "planted.zip"));
    EXPECT_TRUE(fs::exists(backups_dir / "b.zip"));
    EXPECT_EQ(tovrin::testing::read_file(data / "a.txt"), "a");
}

TEST(BackupRestore, FailuresLeaveTheDataFolderAsItWas) {
    struct Case {
        const char* what;
        std::vector<mods::testing::ZipEntry> entries;
        std::vector<SaveRef> saves;
        bool corrupt = false;
        const char* message;
    };
    // Well formed as a hash, but no store entry exists under it, so the lookup itself is what
    // fails.
    const std::string good_hash(64, 'A');
    // A malformed hash ends in the same message as an absent entry. In the last case `f` is
    // written as a file before `f/under` needs it as a folder, so the restore fails with part of
    // the data already written.
    const std::vector<Case> cases = {
        {"missing store entry", {{"Data/a.txt", "a"}}, {{"w.vcdbs", good_hash, false, 1}}, false,
         "is missing from the backup store"},
        {"hash that climbs out", {{"Data/a.txt", "a"}}, {{"w.vcdbs", "../..", false, 1}}, false,
         "is missing from the backup store"},
        {"corrupt entry", {{"Data/a.txt", std::string(5000, 'z')}}, {}, true, "I/O error at"},
        {"unwritable target", {{"Data/f", "file"}, {"Data/f/under", "needs f a folder"}}, {}, false,
         "I/O error at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        const fs::path data = testing::make_data_folder(temp);
        // Taken with folders and links, so losing the empty Logs folder or the link loop would
        // show as well.
        const auto before = testing::tree(data);
        const fs::path zip = crafted_zip(temp / "backups" / "b.zip", c.entries, {}, c.saves);
        if (c.corrupt) {
            std::string bytes = tovrin::testing::read_file(zip);
            // Flip one byte of the first entry's compressed data.
            const auto field = [&](std::size_t at) {
                // Zip headers store their 16-bit numbers low byte first, hence the second byte is
                // shifted up by 8.
                return static_cast<unsigned char>(bytes[at]) |
                       static_cast<unsigned char>(bytes[at + 1]) << 8;
            };
            // A local header has 30 fixed bytes, with the name length at 26 and the extra field
            // length at 28, followed by the name, the extra field and the data. For `Data/a.txt`,
            // 10 bytes long, and an empty extra field this is byte 42, the third byte of the data.
            // The manifest is another entry and stays readable, so the failure comes from
            // extracting the file.
            bytes[30 + field(26) + field(28) + 2] ^= 0x55;
            temp.write("backups/b.zip", bytes);
        }
        auto restored = replace_data_folder(temp / "backups", "b.zip", data, kNoProgress);
        ASSERT_FALSE(restored.ok());
        EXPECT_NE(restored.error().text().find(c.message), std::string::npos)
            << restored.error().text();
        EXPECT_EQ(testing::tree(data), before);
        EXPECT_FALSE(fs::exists(data / kPreviousDataName));
    }
}

TEST(BackupRestore, SavesWithPathsThatAreNotPlainNamesAreNotCopied) {
    TempDir temp;
    const fs::path data = temp / "data";
    const fs::path backups_dir = temp / "backups";
    const fs::path save = temp.write("w.vcdbs", "world");
    // The save is really in the store, and each reference below uses its valid hash and its size
    // of 5. Only the path can decide whether it is copied.
    auto ref = store_save(backups_dir, save, "w.vcdbs", false);
    ASSERT_TRUE(ref.ok());
    std::vector<SaveRef> saves;
    for (const char* path : {"../w.vcdbs", "..\\w.vcdbs", "/abs.vcdbs", "w.vcdbs"})
        saves.push_back({path, ref->hash, false, 5});
    crafted_zip(backups_dir / "b.zip", {}, {}, saves);
    ASSERT_TRUE(replace_data_folder(backups_dir, "b.zip", data, kNoProgress).ok());
    // The data folder didn't exist before; the restore created it with the one plainly named save,
    // placed under Saves.
    EXPECT_EQ(testing::tree(temp / "data"),
              (std::map<std::string, std::string>{{"Saves", "<dir>"}, {"Saves/w.vcdbs", "world"}}));
}

TEST(BackupRestore, TheTargetMustLookLikeADataFolder) {
    TempDir temp;
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        const char* refusal;  // null when accepted
    };
    // An empty folder passes, and so does one with the settings file or with two of the known
    // folders. `Mods` alone is too little, and a folder named clientsettings.json doesn't count as
    // the file. The game's own program causes a refusal even beside a settings file.
    const std::vector<Case> cases = {
        {{}, {}, nullptr},
        {{"clientsettings.json"}, {}, nullptr},
        {{}, {"Mods"}, "This isn't a Vintage Story data folder."},
        {{}, {"Mods", "Logs"}, nullptr},
        {{}, {"clientsettings.json"}, "This isn't a Vintage Story data folder."},
        {{"clientsettings.json", "Vintagestory"}, {}, "This folder holds the game itself"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path folder = temp / std::to_string(n++);
        fs::create_directories(folder);
        for (const auto& file : c.files) temp.write(folder.filename().string() + "/" + file, "x");
        for (const auto& sub : c.folders) fs::create_directories(folder / sub);
        auto checked = check_data_folder(folder, Os::Linux);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(checked.ok()) << folder;
        } else {
            ASSERT_FALSE(checked.ok()) << folder;
            EXPECT_NE(checked.error().text().find(c.refusal), std::string::npos);
        }
    }
    // The file system root is refused, while a folder that doesn't exist yet is a valid target.
    EXPECT_FALSE(check_data_folder("/", Os::Linux).ok());
    EXPECT_TRUE(check_data_folder(temp / "missing", Os::Linux).ok());
}

TEST(BackupRestore, AnInterruptedRestoreBlocksTheNext) {
    TempDir temp;
    const fs::path data = testing::make_data_folder(temp);
    auto made = write_data_backup({temp / "backups", data, std::nullopt, nullptr, {}});
    ASSERT_TRUE(made.ok());
    // An existing folder of this name is what marks an interrupted restore. The snapshot follows
    // its creation, so the comparison also proves that the refusal leaves it there.
    fs::create_directories(data / kPreviousDataName);
    const auto before = testing::tree(data);
    auto restored = replace_data_folder(temp / "backups", made->id, data, kNoProgress);
    ASSERT_FALSE(restored.ok());
    EXPECT_NE(restored.error().text().find("An earlier restore was interrupted."), std::string::npos);
    EXPECT_EQ(testing::tree(data), before);
}

}  // namespace
}  // namespace tovrin::backups

namespace tovrin::backups {
namespace {

namespace fs = std::filesystem;
using tovrin::testing::TempDir;

// The fixture's data folder (without its link loop) backed up into `backups`, relative to `temp`.
struct BackedUp {
    fs::path data;
    fs::path backups_dir;
    BackupSummary made;
    DataBackupManifest manifest;
};
// Uses EXPECT because the ASSERT macros return without a value and so can't stand in a function
// that returns one.
BackedUp backed_up(const TempDir& temp, const std::string& backups) {
    const fs::path data = testing::make_data_folder(temp);
    fs::remove(data / "Mods" / "loop");
    auto made = write_data_backup({temp / backups, data, std::nullopt, nullptr, {}});
    EXPECT_TRUE(made.ok()) << made.error().text();
    auto manifest = read_backup_manifest(made->path);
    EXPECT_TRUE(manifest);
    return {data, temp / backups, *made, *manifest};
}

// A folder backup is filtered as a zip is: what it holds for the previous-data folder or for the
// backups folder inside the data folder is never written there.
TEST(BackupRestore, AFolderBackupNeverWritesIntoTheSetAsideDataOrTheBackupsFolder) {
    TempDir temp;
    const auto [data, backups_dir, zip_backup, manifest] = backed_up(temp, "data/Backups");
    const std::string zip_bytes = tovrin::testing::read_file(zip_backup.path);

    // Plants two files at paths that matter during a restore: the old world while it is set aside,
    // and the zip backup itself. The folder backup is written inside the data folder, so later
    // snapshots include it.
    const auto folder_backup = [&](const std::string& name, const std::vector<SaveRef>& saves) {
        const std::string base = "data/Backups/" + name;
        temp.write(base + "/data-backup.json",
                   write_backup_manifest(
                       {name, "2024-05-01T10:00:00Z", "/data", "1.21.5", saves, {}}));
        temp.write(base + "/Data/clientsettings.json", "{}");
        temp.write(base + "/Data/.tovrin-restore-previous/Saves/world.vcdbs", "junk");
        temp.write(base + "/Data/Backups/" + zip_backup.id, "junk");
    };
    // One restore that fails after its Data part (a save whose size its store entry doesn't
    // have), one that works.
    SaveRef damaged = manifest.saves.front();
    // The hash still finds the store entry, but the size no longer matches, so the failure comes
    // late enough for a roll-back to be needed. Junk written into the aside folder would come back
    // as the world.
    damaged.size += 1;
    folder_backup("failing", {damaged});
    folder_backup("working", {});
    const auto before = testing::tree(data);

    ASSERT_FALSE(replace_data_folder(backups_dir, "failing", data, kNoProgress).ok());
    EXPECT_EQ(testing::tree(data), before) << "the roll-back found the old data untouched";
    ASSERT_TRUE(replace_data_folder(backups_dir, "working", data, kNoProgress).ok());
    EXPECT_EQ(tovrin::testing::read_file(zip_backup.path), zip_bytes);
    EXPECT_FALSE(fs::exists(data / kPreviousDataName));
}

// Store entries are trusted by their hash only: a damaged one fails the restore (naming the world)
// and is stored again by the next backup of the unchanged world.
TEST(BackupRestore, ADamagedStoreEntryFailsTheRestoreAndTheNextBackupMendsIt) {
    TempDir temp;
    const auto [data, backups_dir, made, manifest] = backed_up(temp, "backups");
    // The manifest lists the folder save and the world file in an order not assumed here. The
    // world is chosen because its store entry is a single file whose bytes can be changed.
    const SaveRef& world = manifest.saves[0].is_directory ? manifest.saves[1] : manifest.saves[0];
    const fs::path entry = saves_store_path(backups_dir, world);
    const std::string good = tovrin::testing::read_file(entry);
    std::string flipped = good;
    // One flipped bit in the middle keeps the size the same, so a check of the size alone would
    // miss it.
    flipped[flipped.size() / 2] ^= 0x01;
    temp.write(entry.lexically_relative(temp.path()).string(), flipped);

    // Makes the live folder differ from the backup, so a restore that was half applied would show
    // up in the comparison.
    temp.write("data/Mods/new.zip", "installed later");
    const auto before = testing::tree(data);
    auto restored = replace_data_folder(backups_dir, made.id, data, kNoProgress);
    ASSERT_FALSE(restored.ok());
    EXPECT_NE(restored.error().text().find("The save \"world.vcdbs\" is damaged"),
              std::string::npos)
        << restored.error().text();
    EXPECT_EQ(testing::tree(data), before);

    auto again = write_data_backup({backups_dir, data, std::nullopt, nullptr, {}});
    ASSERT_TRUE(again.ok()) << again.error().text();
    // The mended entry has the same path and bytes as before, so the older backup that refers to
    // it can be restored again too.
    EXPECT_EQ(tovrin::testing::read_file(entry), good);
    EXPECT_TRUE(replace_data_folder(backups_dir, made.id, data, kNoProgress).ok());
}

}  // namespace
}  // namespace tovrin::backups
