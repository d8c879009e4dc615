// What a manager killed in the middle of its work left behind goes at the next start: only the
// manager's own temporary names, only when their writer is gone.

#include "core/startup/crash_leftovers.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/fsutil/temporary_name.h"
#include "core/moddb/download_files.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

const long kGone = 999999999;  // larger than any process id the system gives
// The test's own process, which is sure to be running while the test does.
const long kLive = ::getpid();

// The last two arguments are fixed, so the same target and pid give the same name again and the
// tests vary only those two.
std::string temporary_of(std::string_view target, long pid) {
    return temporary_name(target, pid, 3, 0x0badf00d);
}

// A name counts only as a whole: a dot, a target that is not empty, a dot, the writer's pid, a
// number, eight hex digits and .tmp at the very end. So ".a.1-0-00000000.tmp" gives writer 1,
// while seven digits, a G among them or a .bak behind gives no writer. This strictness keeps a
// player's similar file from being deleted.
TEST(TemporaryNames, AnyTargetsTemporaryIsRecognisedExactly) {
    struct Case {
        std::string name;
        // Empty when the name is not one of the manager's temporaries.
        std::optional<long> writer;
    };
    const std::vector<Case> cases = {
        {temporary_of("carryon.zip", 42), 42},
        {temporary_of("2025-03-07-001.zip", 7), 7},
        {temporary_of("ABC.dir", 8), 8},
        {temporary_of(std::string(100, 'x') + ".zip", 9), 9},  // the target's part is cut
        {".a.1-0-00000000.tmp", 1},
        {"..1-0-00000000.tmp", std::nullopt},  // no target
        {"carryon.zip.tmp", std::nullopt},     // the name writers gave before
        {".carryon.zip.tmp", std::nullopt},
        {"carryon.zip.1-0-00000000.tmp", std::nullopt},
        {".carryon.zip.1-0-0000000.tmp", std::nullopt},
        {".carryon.zip.1-0-0000000G.tmp", std::nullopt},
        {".carryon.zip.x-0-00000000.tmp", std::nullopt},
        {".carryon.zip.1-0-00000000.tmp.bak", std::nullopt},
        {".carryon.zip.1-00000000.tmp", std::nullopt},
        {".1-0-00000000.tmp", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(writer_of_any_temporary(c.name), c.writer) << c.name;
}

// Download names have a form of their own: pid, a middle part, a number and .zip, without a
// leading dot. "42--3.zip" fails for its empty middle and "42-carryon.zip" for its lacking number.
// A dash or slash in the middle part given must not keep the pid from being read back.
TEST(TemporaryNames, DownloadNamesAreRecognisedExactly) {
    EXPECT_EQ(moddb::writer_of_download(moddb::download_file_name(42, "carry-on", 3)), 42);
    EXPECT_EQ(moddb::writer_of_download(moddb::download_file_name(42, "a/b", 0)), 42);
    for (const char* name : {"carryon.zip", "42-carryon.zip", "42--3.zip", "x-carryon-3.zip",
                             "42-carryon-3.zip.tmp", "42-carryon-x.zip", "-carryon-3.zip"})
        EXPECT_EQ(moddb::writer_of_download(name), std::nullopt) << name;
}

// Members are initialised in the order they are declared, so dir has to stay first and manager
// ahead of the two paths made from it.
class CrashLeftovers : public ::testing::Test {
protected:
    TempDir dir;
    const fs::path mods = dir / "data/Mods";
    const fs::path other_mods = dir / "more mods";
    const fs::path backups = dir / "backups";
    const fs::path manager = dir / "manager";
    const fs::path cache = moddb::moddb_cache_folder(manager);
    const fs::path downloads = moddb::downloads_folder(manager);

    // The values go in by position, and the last three are all paths, so the compiler would not
    // notice a swap.
    CrashLeftoverFolders folders() const {
        return {{mods, other_mods}, backups, manager, dir / "data"};
    }
};

// Plants a temporary of a gone process in each kind of place that is cleaned. The one under
// ModConfig/carryon/deep shows that ModConfig is searched through all its levels, and Downloads
// gets the download form of name.
TEST_F(CrashLeftovers, AGoneWritersTemporariesGoFromEveryFolderTheManagerWrites) {
    std::vector<fs::path> leftovers = {
        dir.write("data/Mods/" + temporary_of("carryon.zip", kGone), "part"),
        dir.write("more mods/" + temporary_of("other.zip", kGone), "part"),
        dir.write("backups/" + temporary_of("2025-03-07-001.zip", kGone), "part"),
        dir.write(
            "manager/Temp Cache/tovrin3 Mod Database/" + temporary_of("catalogue.json", kGone),
            "{"),
        dir.write(
            "manager/Temp Cache/tovrin3 Mod Database/mods/" + temporary_of("carryon.json", kGone),
            "{"),
        dir.write("manager/Temp Cache/tovrin3 Downloads/" +
                      moddb::download_file_name(kGone, "carryon", 0),
                  "part"),
        dir.write("data/ModConfig/" + temporary_of("settings.json", kGone), "{"),
        dir.write("data/ModConfig/carryon/deep/" + temporary_of("settings.json", kGone), "{"),
        dir.write("manager/Temp Cache/Config Backups/" + temporary_of("a.json", kGone), "{"),
        dir.write("manager/Temp Cache/Config Backups/carryon/" + temporary_of("b.yaml", kGone),
                  "a:"),
        dir.write("manager/Backups/" + temporary_of("2025-03-07 backup.json", kGone), "{"),
        dir.write("manager/Modlists/" + temporary_of("My list.json", kGone), "{"),
    };
    // Under .saves the temporary is a folder. It has to go with all it holds and be reported as
    // one path, not once for each file inside.
    const fs::path save_copy = backups / ".saves" / temporary_of("ABC.dir", kGone);
    // The path is made relative because dir.write takes names below the temporary folder. The file
    // within makes the folder non-empty, so removing just an empty directory would not do.
    dir.write(fs::relative(save_copy / "region/1.db", dir.path()).native(), "chunk");
    leftovers.push_back(save_copy);

    auto removed = remove_crash_leftovers(folders());
    // Directory iteration has no set order, so both lists are sorted first. Comparing them whole
    // also catches a path that is reported twice or should have stayed.
    std::sort(removed.begin(), removed.end());
    std::sort(leftovers.begin(), leftovers.end());
    EXPECT_EQ(removed, leftovers);
    for (const fs::path& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
}

// The counterpart of the test above: each entry differs from a leftover in one respect, such as a
// live writer, an added ending or the wrong folder. A temporary of the general form stays in
// Downloads, since only download names count there.
TEST_F(CrashLeftovers, ALiveWritersFilesAndThePlayersOwnFilesStay) {
    std::vector<fs::path> kept = {
        // A running manager's work in progress.
        dir.write("data/Mods/" + temporary_of("carryon.zip", kLive), "part"),
        dir.write("backups/" + temporary_of("2025-03-07-001.zip", kLive), "part"),
        dir.write("backups/.saves/" + temporary_of("ABC.dir", kLive) + "/region/1.db", "chunk"),
        dir.write("manager/Temp Cache/tovrin3 Downloads/" +
                      moddb::download_file_name(kLive, "carryon", 0),
                  "part"),
        // Names that only look like ours, and the mods, backups and records themselves.
        dir.write("data/Mods/carryon.zip.tmp", "player's"),
        dir.write("data/Mods/carryon.zip", "mod"),
        dir.write("data/Mods/" + temporary_of("carryon.zip", kGone) + ".bak", "player's"),
        dir.write("backups/2025-03-07-001.zip.tmp", "player's"),
        dir.write("backups/2025-03-07-002.zip", "backup"),
        dir.write("manager/Temp Cache/tovrin3 Mod Database/catalogue.json", "{}"),
        dir.write("manager/Temp Cache/tovrin3 Downloads/carryon.zip", "player's"),
        dir.write("manager/Temp Cache/tovrin3 Downloads/" + temporary_of("carryon.zip", kGone),
                  "not a download's name"),
        dir.write("data/ModConfig/carryon/" + temporary_of("settings.json", kLive), "{"),
        dir.write("data/ModConfig/carryon/settings.json.tmp", "player's"),
        dir.write("data/ModConfig/carryon/settings.json", "{}"),
        dir.write("manager/Backups/" + temporary_of("2025-03-07 backup.json", kLive), "{"),
        // A folder outside that a link in ModConfig leads to is the player's.
        dir.write("elsewhere/" + temporary_of("settings.json", kGone), "player's"),
    };
    // The linked folder holds a gone writer's temporary, so a search that followed directory links
    // would delete it. ModConfig must already exist for the link to be made, which the writes
    // above see to.
    fs::create_directory_symlink(dir / "elsewhere", mods.parent_path() / "ModConfig" / "linked");
    // A folder of one of our names where only files are written, and a link of one of our names.
    const fs::path folder = mods / temporary_of("folder.zip", kGone);
    // The name alone does not decide: in a mods folder the manager writes only files, so a
    // directory with a matching name is not its own, unlike one under .saves.
    fs::create_directories(folder);
    const fs::path outside = dir.write("outside/keep.txt", "outside");
    const fs::path link = mods / temporary_of("link.zip", kGone);
    // The link's own name matches, but it is no regular file; neither the link nor its target may
    // be touched.
    fs::create_symlink(outside, link);

    EXPECT_EQ(remove_crash_leftovers(folders()), std::vector<fs::path>{});
    for (const fs::path& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::is_directory(folder));
    // is_symlink looks at the link itself, where fs::exists would follow it and report on the
    // target.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(testing::read_file(outside), "outside");
}

// This test writes no files first, so the folders named by the fixture are not there; the cleaning
// must neither throw nor report anything.
TEST_F(CrashLeftovers, FoldersThatAreMissingArePassedOver) {
    EXPECT_EQ(remove_crash_leftovers(folders()), std::vector<fs::path>{});
    // Here the paths themselves are empty. A name joined to an empty path is relative to the
    // working directory, and that too must lead to no removal.
    EXPECT_EQ(remove_crash_leftovers({}), std::vector<fs::path>{});
}

}  // namespace
}  // namespace tovrin
