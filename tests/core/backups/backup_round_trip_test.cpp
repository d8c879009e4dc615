// A backup and its restore, case by case over what a data folder can hold: each case ends in the
// exact folder the game saw before, or in a refusal that names the entry or the location, never
// in something lost without a word.
#include <algorithm>
#include <functional>
#include <map>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/backups/backup_fixture.h"
#include "core/backups/backup_restore.h"
#include "core/backups/backup_writer.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace tovrin::backups {
namespace {

namespace fs = std::filesystem;
using tovrin::testing::TempDir;

// What the game sees below `root`: every file through any link to it (its content; a file that
// can't be read shows as empty) and links to folders, not followed.
std::map<std::string, std::string> game_view(const fs::path& root, const fs::path& leave_out) {
    // Folders that can't be opened are passed over instead of ending the walk, which the case with
    // a locked folder needs.
    std::map<std::string, std::string> out;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(
             root, fs::directory_options::skip_permission_denied, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        // The comparison is on the exact path text, so the caller passes a normalized path.
        // Without disabling the recursion, the walk would skip the folder's own entry but still go
        // into it.
        if (it->path() == leave_out) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string relative = it->path().lexically_relative(root).native();
        std::error_code status_error;
        // is_directory looks through a link, so both tests together mean a link to a folder. A
        // link to a file fails the second test and falls through to the last branch, where its
        // target's content is read.
        if (it->is_symlink(status_error) && it->is_directory(status_error))
            out[relative] = "<folder link>";
        else if (it->is_directory(status_error))
            continue;  // the format keeps no folders of their own: an empty one is not kept
        else
            out[relative] = tovrin::testing::read_file(it->path());
    }
    return out;
}

// With both refusals null the full round trip has to succeed. `left_out` must be written in sorted
// order, because round_trip sorts the actual list before comparing the two.
struct Case {
    const char* what;
    // Shapes the data folder and returns the backups folder.
    std::function<fs::path(const TempDir&, const fs::path& data)> arrange;
    const char* backup_refusal = nullptr;    // the backup fails with this text
    const char* restore_refusal = nullptr;   // the backup works, the restore fails with this text
    std::vector<std::string> left_out = {};  // what the backup's answer names as left out
    bool unprivileged = false;               // run where permissions deny (never as root)
};

// Returns an empty text on a match, so round_trip can hand the result straight on as its own
// verdict.
std::string contains(const std::string& text, const std::string& part) {
    return text.find(part) == std::string::npos ? "\"" + text + "\" lacks \"" + part + "\"" : "";
}

// A missing folder sets the error and counts as having no zip. A name ending in `.zip.tmp` has the
// extension `.tmp` and isn't counted.
bool has_zip(const fs::path& folder) {
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error))
        if (it->path().extension() == ".zip") return true;
    return false;
}

// The case's round trip; what went wrong, or an empty text.
std::string round_trip(const Case& c, const fs::path& data, const fs::path& backups_dir) {
    // Results are returned as text instead of being asserted here, because one case runs in a
    // forked child, where a failed expectation wouldn't be recorded in the parent's test.
    const fs::path leave_out = backups_dir.lexically_normal();
    auto before = game_view(data, leave_out);
    // Backups don't hold the cache, so it isn't expected back.
    before.erase("Cache/c.bin");
    auto made = write_data_backup({backups_dir, data, "1.21.5", nullptr, {}});
    if (c.backup_refusal) {
        if (made.ok()) return "the backup was made";
        if (has_zip(backups_dir)) return "a zip was left";
        return contains(made.error().text(), c.backup_refusal);
    }
    if (!made.ok()) return "backup: " + made.error().text();
    std::vector<std::string> left_out = made->left_out;
    std::sort(left_out.begin(), left_out.end());
    if (left_out != c.left_out) {
        std::string named;
        for (const auto& path : left_out) named += path + "; ";
        return "left out: " + named;
    }
    // The count is reported apart from the list, so it is checked on its own.
    if (made->left_out_count != c.left_out.size()) return "left out count";

    // A change after the backup, which the restore undoes.
    std::error_code error;
    fs::create_directories(data / "Mods", error);
    {
        // Opening for writing is enough to create the file; being empty, it still shows up in the
        // view by its name.
        std::FILE* file = std::fopen((data / "Mods/installed later.zip").c_str(), "w");
        if (file) std::fclose(file);
    }
    // A refused restore has to leave the folder as it is at that moment, including the added mod,
    // so it is compared with this view and not with `before`.
    const auto changed = game_view(data, leave_out);
    auto restored = replace_data_folder(backups_dir, made->id, data, {}, Os::Linux);
    if (c.restore_refusal) {
        if (restored.ok()) return "the restore went ahead";
        if (game_view(data, leave_out) != changed) return "the refused restore changed the data";
        return contains(restored.error().text(), c.restore_refusal);
    }
    if (!restored.ok()) return "restore: " + restored.error().text();
    const auto after = game_view(data, leave_out);
    if (after != before) {
        std::string diff;
        // Only paths are reported: `-` marks a file that is missing or has other content, `+` one
        // that wasn't there before.
        for (const auto& [path, content] : before)
            if (!after.contains(path) || after.at(path) != content) diff += "-" + path + "; ";
        for (const auto& [path, content] : after)
            if (!before.contains(path)) diff += "+" + path + "; ";
        return "not the same folder: " + diff;
    }
    // symlink_status doesn't follow links, so even a dangling link under one of these names counts
    // as left behind.
    for (const auto name : {kPreviousDataName, kCommittedDataName})
        if (fs::exists(fs::symlink_status(data / name, error))) return "left " + std::string(name);
    return "";
}

fs::path inside(const fs::path& data, const char* relative) { return data / relative; }

TEST(BackupRoundTrip, GivesBackWhatTheGameSawOrRefusesNamingWhy) {
    const std::vector<Case> cases = {
        // First, before anything here starts the thread pool: the child is forked.
        {"unreadable file and folder",
         [](const TempDir& temp, const fs::path& data) {
             temp.write("data/Mods/locked.zip", "kept though unreadable");
             temp.write("data/Mods/locked/inside.json", "{}");
             // Permissions are taken away after the files are written, since inside.json couldn't
             // be created in a folder that is already locked.
             fs::permissions(data / "Mods/locked.zip", fs::perms::none);
             fs::permissions(data / "Mods/locked", fs::perms::none);
             return temp / "backups";
         },
         nullptr,
         nullptr,
         {"Mods/locked.zip", "Mods/locked/"},
         true},
        {"names that are not UTF-8",
         [](const TempDir& temp, const fs::path&) {
             // The bytes FE and FF never occur in valid UTF-8. These two names differ only in that
             // byte, so swapping it for a common replacement character would make them one name.
             temp.write("data/Mods/bad\xfe.zip", "one");
             temp.write("data/Mods/bad\xff.zip", "other");
             return temp / "backups";
         },
         "isn't valid UTF-8"},
        {"a world whose name is not UTF-8",
         [](const TempDir& temp, const fs::path&) {
             temp.write("data/Saves/W\xff.vcdbs", "world");
             return temp / "backups";
         },
         "isn't valid UTF-8"},
        {"a name that is not UTF-8 inside a folder save",
         [](const TempDir& temp, const fs::path&) {
             temp.write("data/Saves/folder save/region\xfe", "region");
             return temp / "backups";
         },
         "isn't valid UTF-8"},
        {"links to files: settings, a mod, a world",
         [](const TempDir& temp, const fs::path& data) {
             // The fixture's own settings file has to go first, because a link can't be created
             // where a file already exists.
             fs::remove(data / "clientsettings.json");
             fs::create_symlink(temp.write("elsewhere/settings.json", "{\"linked\":1}"),
                                data / "clientsettings.json");
             fs::create_symlink(temp.write("elsewhere/devmod.zip", "dev mod"),
                                data / "Mods/devmod.zip");
             fs::create_symlink(temp.write("elsewhere/linked.vcdbs", "linked world"),
                                data / "Saves/linked.vcdbs");
             return temp / "backups";
         }},
        {"a link to a folder below the top, named and kept",
         [](const TempDir& temp, const fs::path& data) {
             // This case also keeps the fixture's link loop, so both links are expected among the
             // names left out, and both must still be there after the restore.
             temp.write("elsewhere/dev/modinfo.json", "{}");
             fs::create_directory_symlink(temp / "elsewhere/dev", data / "Mods/dev");
             return temp / "backups";
         },
         nullptr,
         nullptr,
         {"Mods/dev/", "Mods/loop/"}},
        {"the location is the data folder",
         [](const TempDir&, const fs::path& data) { return data; }, "is the data folder itself"},
        {"the location holds the data folder",
         [](const TempDir& temp, const fs::path&) { return temp.path(); }, "holds the data folder"},
        {"the location directly inside the data folder",
         [](const TempDir&, const fs::path& data) { return inside(data, "Backups here"); }},
        {"the location in Saves",
         [](const TempDir&, const fs::path& data) { return inside(data, "Saves/Backups"); },
         nullptr, "inside a folder of the data folder"},
        {"the location in a folder save",
         [](const TempDir&, const fs::path& data) { return inside(data, "Saves/folder save/B"); },
         nullptr, "inside a folder of the data folder"},
        {"the location deep in Mods",
         [](const TempDir&, const fs::path& data) { return inside(data, "Mods/x/Backups"); },
         nullptr, "inside a folder of the data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        const fs::path data = testing::make_data_folder(temp);
        // The link loop would be named as left out in every case, so it is removed unless the case
        // expects it. The check looks at the last name only, which works because the list is
        // sorted and `Mods/dev/` comes before `Mods/loop/`.
        if (c.left_out.empty() || c.left_out.back() != "Mods/loop/") fs::remove(data / "Mods/loop");
        const fs::path backups_dir = c.arrange(temp, data);
        if (!c.unprivileged) {
            EXPECT_EQ(round_trip(c, data, backups_dir), "");
            continue;
        }
        // Root can read files whatever their permissions say, so the tree is handed to an ordinary
        // user, and this is done after the case has been fully arranged.
        tovrin::testing::hand_tree_to_unprivileged_user(temp.path());
        EXPECT_EQ(
            tovrin::testing::run_unprivileged([&] { return round_trip(c, data, backups_dir); }),
            "");
        // game_view shows an unreadable file as empty, so the round trip can't tell whether its
        // content survived. Reading is allowed again here to check that.
        fs::permissions(data / "Mods/locked.zip", fs::perms::owner_read);
        EXPECT_EQ(tovrin::testing::read_file(data / "Mods/locked.zip"), "kept though unreadable");
        EXPECT_EQ(tovrin::testing::read_file(data / "Mods/locked/inside.json"), "{}");
    }
}

// A location inside the data folder is left out of every backup: the store and the zips stay the
// same size from one backup to the next.
TEST(BackupRoundTrip, ALocationInSavesIsNotBackedUpIntoItself) {
    TempDir temp;
    const fs::path data = testing::make_data_folder(temp);
    const fs::path backups_dir = data / "Saves" / "Backups";
    auto first = write_data_backup({backups_dir, data, std::nullopt, nullptr, {}});
    // The second backup runs with the first one's zip and store already lying inside Saves, which
    // is when copying the location into itself would show.
    auto second = write_data_backup({backups_dir, data, std::nullopt, nullptr, {}});
    ASSERT_TRUE(first.ok() && second.ok())
        << (first ? second.error().text() : first.error().text());
    EXPECT_EQ(first->save_count, 2u) << "the two worlds, not the backups";
    EXPECT_EQ(second->save_count, 2u);
    // The fixture's mod is 300 KiB of bytes that don't compress, so taking in the first zip would
    // add far more than 64 bytes. The small tolerance leaves room for details such as the time in
    // the manifest.
    EXPECT_NEAR(second->size_bytes, first->size_bytes, 64);
}

// Holes stay holes: in the store, in the zip's restore and in the restored world.
TEST(BackupRoundTrip, SparseFilesStaySparse) {
    TempDir temp;
    const fs::path data = testing::make_data_folder(temp);
    fs::remove(data / "Mods/loop");
    // 64 MiB in length, of which 8 bytes are written.
    constexpr off_t kSize = 64 << 20;
    const auto make_sparse = [&](const fs::path& path) {
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("head", file);
        // Seeking past the end and writing there leaves a hole between the two words: `head` fills
        // bytes 0 to 3 and `tail` starts at 67108860.
        std::fseek(file, kSize - 4, SEEK_SET);
        std::fputs("tail", file);
        std::fclose(file);
    };
    make_sparse(data / "Saves/sparse.vcdbs");
    make_sparse(data / "Mods/sparse.bin");
    const auto allocated = [](const fs::path& path) {
        struct stat info {};
        // st_blocks counts units of 512 bytes whatever the file system's block size is, so this
        // gives the space in use and not the length.
        return ::stat(path.c_str(), &info) == 0 ? static_cast<off_t>(info.st_blocks) * 512 : -1;
    };
    // If the source file already takes more than 1 MiB, the file system filled the hole, and the
    // limits below would say nothing about backups.
    if (allocated(data / "Saves/sparse.vcdbs") > (1 << 20))
        GTEST_SKIP() << "this file system keeps no holes";
    const auto original = testing::tree(data, false);

    const fs::path backups_dir = temp / "backups";
    auto made = write_data_backup({backups_dir, data, std::nullopt, nullptr, {}});
    ASSERT_TRUE(made.ok()) << made.error().text();
    // The fixture's world is 70 KiB, so 1 MiB leaves ample room for ordinary entries, while a
    // filled hole would exceed it 64 times over.
    for (const auto& entry : fs::directory_iterator(backups_dir / kSavesStoreName))
        EXPECT_LT(allocated(entry.path()), 1 << 20) << entry.path().filename();
    ASSERT_TRUE(replace_data_folder(backups_dir, made->id, data, {}, Os::Linux).ok());
    auto restored = testing::tree(data, false);
    restored.erase("Cache/c.bin");
    auto expected = original;
    expected.erase("Cache/c.bin");
    // Comparing to a bool keeps a failure message short; passing the maps themselves would print
    // contents of 64 MiB each.
    EXPECT_EQ(restored == expected, true);
    // The world comes back through the store and the mod through the zip, two separate ways in
    // which a hole could be filled.
    EXPECT_LT(allocated(data / "Saves/sparse.vcdbs"), 1 << 20);
    EXPECT_LT(allocated(data / "Mods/sparse.bin"), 1 << 20);
}

}  // namespace
}  // namespace tovrin::backups
