/*
 * Checks the steps by which a file is replaced whole, from a single synced write up to updates by
 * several threads at once. rename_with_retry takes its rename, pause and folder sync as
 * RenameRetryEffects, which ScriptedRename replaces so that errors can be chosen and no time
 * passes. atomic_write and atomic_create run on real files in a TempDir, where names_in shows that
 * no temporary file stays behind. Errors are expected to carry the path the caller asked for, not
 * that of a temporary file. remove_leftover_temporaries is tested on what interrupted updates
 * leave.
 */
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/fsutil.h"
#include "core/fsutil/rename_retry.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;

// Follows links, as stat does, and keeps just the nine permission bits. A failed stat gives 0,
// which is none of the modes expected below, so a missing file fails the comparison.
unsigned mode_of(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return 0;
    return status.st_mode & 0777;
}

// Directory order is unspecified, so the names are sorted for comparison with a fixed list. Names
// starting with a dot are included, which is what makes a forgotten temporary file visible.
// Subfolders are listed but not entered.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WriteFileSynced, CreatesAndTruncates) {
    TempDir dir;
    const auto path = dir / "out.txt";
    ASSERT_TRUE(write_file_synced(path, "a longer first content").ok());
    EXPECT_EQ(read_file(path), "a longer first content");
    // The second text is shorter on purpose of the check: without truncation the file would read
    // "shortger first content".
    ASSERT_TRUE(write_file_synced(path, "short").ok());
    EXPECT_EQ(read_file(path), "short");
    ASSERT_TRUE(write_file_synced(path, "").ok());
    EXPECT_EQ(read_file(path), "");
}

TEST(WriteFileSynced, NeverCreatesFolders) {
    TempDir dir;
    const auto path = dir / "missing" / "out.txt";
    const auto written = write_file_synced(path, "x");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().io_kind(), IoKind::NotFound);
    EXPECT_EQ(written.error().text(),
              "I/O error at " + path.string() + ": No such file or directory (os error 2)");
    // The failed call must leave no trace, not even the parent folder.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// A renamer that fails a given number of times with the given errors, then succeeds.
struct ScriptedRename {
    explicit ScriptedRename(std::vector<int> errors) : failures(std::move(errors)) {}

    std::vector<int> failures;  // errno values, one per failing attempt
    int attempts = 0;
    std::vector<std::chrono::milliseconds> pauses;
    // Zero makes an error_code that means success, so the sync succeeds unless a test sets an
    // errno value.
    int sync_error = 0;
    std::vector<fs::path> synced;

    // The lambdas hold this, so the object must outlive the returned effects and must not be moved
    // meanwhile. They only record what is asked of them; nothing on disk is touched.
    RenameRetryEffects effects() {
        return RenameRetryEffects{
            [this](const fs::path&, const fs::path&) {
                // Numbered from zero: with two failures listed, calls 0 and 1 return them and call
                // 2 succeeds.
                const int attempt = attempts++;
                if (attempt < static_cast<int>(failures.size()))
                    return std::error_code(failures[attempt], std::generic_category());
                return std::error_code{};
            },
            [this](std::chrono::milliseconds pause) { pauses.push_back(pause); },
            [this](const fs::path& folder) {
                // Recorded before the result is given, so a sync that fails still counts as
                // attempted.
                synced.push_back(folder);
                return std::error_code(sync_error, std::generic_category());
            },
        };
    }
};

TEST(RenameWithRetry, SucceedsOnTheThirdAttemptAfterTwoPauses) {
    ScriptedRename rename({EBUSY, EACCES});
    ASSERT_TRUE(rename_with_retry("from", "to", rename.effects()).ok());
    EXPECT_EQ(rename.attempts, 3);
    EXPECT_EQ(rename.pauses, (std::vector<std::chrono::milliseconds>{
                                 std::chrono::milliseconds(50), std::chrono::milliseconds(100)}));
}

TEST(RenameWithRetry, GivesUpAfterFiveAttemptsWithTheLastErrorAtTheTarget) {
    // The fifth error differs from the four before it, so the message shows which one is reported.
    // The sixth entry is there to be left unused: a sixth attempt would change both the count and
    // the message.
    ScriptedRename rename({EACCES, EACCES, EACCES, EACCES, EBUSY, EACCES});
    const auto renamed = rename_with_retry("from.tmp", "target.json", rename.effects());
    ASSERT_FALSE(renamed.ok());
    EXPECT_EQ(rename.attempts, 5);
    using std::chrono::milliseconds;
    // The pause after attempt n is n times 50 ms. The last attempt is followed by one too, so
    // giving up takes 750 ms in all.
    EXPECT_EQ(rename.pauses,
              (std::vector<milliseconds>{milliseconds(50), milliseconds(100), milliseconds(150),
                                         milliseconds(200), milliseconds(250)}));
    EXPECT_EQ(renamed.error().text(),
              "I/O error at target.json: Device or resource busy (os error 16)");
}

// Without the folder synced, a power loss right after a reported write could lose the new name.
TEST(RenameWithRetry, SyncsTheFolderOfTheTargetAfterTheRename) {
    ScriptedRename rename({EBUSY});
    ASSERT_TRUE(rename_with_retry("data/x.tmp", "data/clientsettings.json", rename.effects()).ok());
    // Two attempts but one sync: the failed rename made no new name that would need it.
    EXPECT_EQ(rename.synced, std::vector<fs::path>{"data"});

    // A name without a folder has an empty parent path, which cannot be opened, so the sync has to
    // be given the current folder instead.
    ScriptedRename bare({});
    ASSERT_TRUE(rename_with_retry("x.tmp", "x.json", bare.effects()).ok());
    EXPECT_EQ(bare.synced, std::vector<fs::path>{"."});

    ScriptedRename failing({EACCES, EACCES, EACCES, EACCES, EACCES});
    ASSERT_FALSE(rename_with_retry("x.tmp", "x.json", failing.effects()).ok());
    EXPECT_TRUE(failing.synced.empty());

    // The rename succeeds here and the call still fails, so an error from rename_with_retry does
    // not prove that the old file is still in place. The message names the target, although it was
    // the folder that could not be synced.
    ScriptedRename unsynced({});
    unsynced.sync_error = EIO;
    const auto renamed = rename_with_retry("d/x.tmp", "d/x.json", unsynced.effects());
    ASSERT_FALSE(renamed.ok());
    EXPECT_EQ(renamed.error().text(), "I/O error at d/x.json: Input/output error (os error 5)");
}

TEST(RenameWithRetry, RealRenameReplacesTheTarget) {
    TempDir dir;
    const auto from = dir.write("new.tmp", "new");
    const auto to = dir.write("target.json", "old");
    ASSERT_TRUE(rename_with_retry(from, to).ok());
    EXPECT_EQ(read_file(to), "new");
    EXPECT_FALSE(fs::exists(from));
}

TEST(RenameWithRetry, RealFailureLeavesBothFilesInPlace) {
    TempDir dir;
    const auto from = dir.write("new.tmp", "new");
    const auto blocked = dir / "target";
    dir.write("target/inside", "kept");  // a folder that is not empty cannot be replaced
    std::vector<std::chrono::milliseconds> pauses;
    // Starts from the real effects and swaps just the pause, so the rename is the system's own
    // while the 750 ms of waiting is left out.
    RenameRetryEffects effects = system_rename_effects();
    effects.pause = [&](std::chrono::milliseconds pause) { pauses.push_back(pause); };

    const auto renamed = rename_with_retry(from, blocked, effects);
    ASSERT_FALSE(renamed.ok());
    // This error is retried like a passing one, although the folder in the way will not go away by
    // itself.
    EXPECT_EQ(pauses.size(), 5u);
    EXPECT_EQ(std::get<CoreError::Io>(renamed.error().detail).path, blocked);
    EXPECT_EQ(read_file(from), "new");
    EXPECT_EQ(read_file(blocked / "inside"), "kept");
}

TEST(AtomicWrite, NewFileGetsDefaultOrRequestedMode) {
    TempDir dir;
    const auto plain = dir / "settings.json";
    ASSERT_TRUE(atomic_write(plain, "{}").ok());
    EXPECT_EQ(read_file(plain), "{}");
    EXPECT_EQ(mode_of(plain), 0644u);

    const auto secret = dir / "token.json";
    ASSERT_TRUE(atomic_write(secret, "key", fs::perms::owner_read | fs::perms::owner_write).ok());
    EXPECT_EQ(mode_of(secret), 0600u);
    // The exact list also proves that the temporary files are gone after a success.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"settings.json", "token.json"}));
}

TEST(AtomicWrite, ReplacementKeepsTheOldPermissionBits) {
    TempDir dir;
    const auto target = dir.write("identity.json", "old content that is longer");
    // The replacement is a different file with permission bits of its own, so the old ones have to
    // be carried over. Otherwise a private 0600 file would turn into 0644, the default for new
    // files, on its first update.
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    ASSERT_TRUE(atomic_write(target, "new").ok());
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(mode_of(target), 0600u);

    // An explicit mode is for new files only; the existing file's bits still win.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(atomic_write(target, "newer", fs::perms::owner_read | fs::perms::owner_write).ok());
    // Had the requested mode been applied, this would read 0600.
    EXPECT_EQ(mode_of(target), 0640u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"identity.json"});
}

TEST(AtomicWrite, MissingFolderFailsAtTheTarget) {
    TempDir dir;
    const auto target = dir / "missing" / "settings.json";
    const auto written = atomic_write(target, "{}");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().io_kind(), IoKind::NotFound);
    // The caller knows nothing of a temporary file, so the error has to name the file that was
    // asked for.
    EXPECT_EQ(std::get<CoreError::Io>(written.error().detail).path, target);
}

TEST(AtomicWrite, FailedRenameRemovesTheTemporaryFileAndKeepsTheTarget) {
    TempDir dir;
    // A file cannot be renamed over a folder, so this write fails at its last step, when the
    // temporary file already exists and has to be cleaned up.
    const auto target = dir / "target";
    dir.write("target/inside", "kept");
    const auto written = atomic_write(target, "new");  // sleeps through the five attempts
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(std::get<CoreError::Io>(written.error().detail).path, target);
    EXPECT_EQ(read_file(target / "inside"), "kept");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"target"});
}

// A player's linked file stays a link: the update replaces the file at the end of the links.
TEST(AtomicWrite, WritesThroughLinks) {
    TempDir dir;
    const auto real = dir.write("elsewhere/real.json", "old");
    fs::create_symlink("elsewhere/real.json", dir / "middle.json");  // relative to its folder
    fs::create_directories(dir / "data");
    // The chain is data/clientsettings.json to middle.json to elsewhere/real.json. The first link
    // is absolute and the second relative, so the second must be resolved from the folder that
    // holds the link, not from the working directory or from data. A rename straight onto the
    // given path would replace the first link and leave real.json old.
    fs::create_symlink(dir / "middle.json", dir / "data/clientsettings.json");
    ASSERT_TRUE(atomic_write(dir / "data/clientsettings.json", "new").ok());
    EXPECT_TRUE(fs::is_symlink(dir / "data/clientsettings.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "middle.json"));
    EXPECT_EQ(read_file(real), "new");
    EXPECT_EQ(names_in(dir / "elsewhere"), std::vector<std::string>{"real.json"});

    // A dangling link gets its file; a loop of links is an error at the path given.
    fs::create_symlink("made.json", dir / "dangling.json");
    ASSERT_TRUE(atomic_write(dir / "dangling.json", "made").ok());
    EXPECT_EQ(read_file(dir / "made.json"), "made");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.json"));
    // The two links point at each other, so following them has no end. The error must name loop-a,
    // the path given, and not whichever link was reached last.
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    const auto looped = atomic_write(dir / "loop-a", "x");
    ASSERT_FALSE(looped.ok());
    EXPECT_EQ(looped.error().text(), "I/O error at " + (dir / "loop-a").string() +
                                         ": Too many levels of symbolic links (os error 40)");
}

// Only our own temporary files are ever removed: the exact name an update gives them, for the
// named files, whose writer is gone (or which are far too old to belong to a running update).
TEST(RemoveLeftoverTemporaries, RemovesOnlyOurAbandonedTemporaryFiles) {
    TempDir dir;
    // The names have the form dot, file name, dot, process id, counter, eight lowercase hex digits
    // and .tmp. The id of this test process stands for a writer that is still alive.
    const std::string own = std::to_string(::getpid());
    const std::string gone = "999999999";  // larger than any process id the system gives
    const auto abandoned = dir.write(".clientsettings.json." + gone + "-0-0000abcd.tmp", "x");
    const auto backup = dir.write(".clientsettings.bkp." + gone + "-7-deadbeef.tmp", "x");
    const auto stale = dir.write(".clientsettings.json." + own + "-1-00000001.tmp", "x");
    // The writer of this one is alive, so age alone makes it removable: two hours is past the
    // limit, while the fresh file with the same process id below must stay.
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(2));
    // After the running update, the names each break one part of the pattern: something after
    // .tmp, uppercase hex, a counter that is no number, a file not asked for, and no leading dot.
    // The last is the real settings file.
    const std::vector<std::string> kept = {
        ".clientsettings.json." + own + "-2-00000002.tmp",  // a running update
        ".clientsettings.json." + gone + "-0-0000abcd.tmp.bak",
        ".clientsettings.json." + gone + "-0-0000ABCD.tmp",
        ".clientsettings.json." + gone + "-x-0000abcd.tmp",
        ".options.json." + gone + "-0-0000abcd.tmp",
        "clientsettings.json." + gone + "-0-0000abcd.tmp",
        "clientsettings.json",
    };
    for (const auto& name : kept) dir.write(name, "kept");
    // The name matches in full and its writer is gone, but it is a folder, and folders must be
    // left alone.
    fs::create_directories(dir / (".clientsettings.json." + gone + "-3-0000abcd.tmp"));

    auto removed =
        remove_leftover_temporaries(dir.path(), {"clientsettings.json", "clientsettings.bkp"});
    // Both lists are sorted because the order of removal is not part of what is checked.
    std::sort(removed.begin(), removed.end());
    std::vector<fs::path> expected = {abandoned, backup, stale};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::is_directory(dir / (".clientsettings.json." + gone + "-3-0000abcd.tmp")));
}

TEST(AtomicWrite, ConcurrentWritersNeverShareATemporaryFile) {
    TempDir dir;
    const auto target = dir / "shared.json";
    constexpr int kThreads = 8;
    constexpr int kWritesEach = 25;
    std::vector<std::string> contents;
    // Length and letter differ per thread, from 4096 times a to 4103 times h, so a mix of two
    // writes or a cut one equals none of the contents.
    for (int t = 0; t < kThreads; ++t) contents.push_back(std::string(4096 + t, 'a' + t));

    // Each thread counts in its own element, so no lock is needed, and the counts are read after
    // all threads have been joined.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        writers.emplace_back([&, t] {
            for (int i = 0; i < kWritesEach; ++i)
                if (!atomic_write(target, contents[t]).ok()) ++failures[t];
        });
    }
    for (auto& writer : writers) writer.join();

    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    const std::string final_content = read_file(target);
    // Which writer comes last is up to the scheduler, so any complete content is accepted.
    EXPECT_NE(std::find(contents.begin(), contents.end(), final_content), contents.end());
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"shared.json"});
}

TEST(AtomicCreate, WritesANewFileAndNeverReplacesOne) {
    TempDir dir;
    const auto target = dir / "new.json";
    ASSERT_TRUE(atomic_create(target, "first").ok());
    EXPECT_EQ(read_file(target), "first");
    EXPECT_EQ(mode_of(target), 0644u);

    const auto again = atomic_create(target, "second");
    ASSERT_FALSE(again.ok());
    // The refusal has a kind of its own, so a caller can tell a taken name from a failed write.
    EXPECT_EQ(again.error().io_kind(), IoKind::AlreadyExists);
    EXPECT_EQ(read_file(target), "first");

    // A dangling link counts as something in the way.
    fs::create_symlink(dir / "nowhere", dir / "link.json");
    EXPECT_FALSE(atomic_create(dir / "link.json", "x").ok());
    // The refused calls must clean up after themselves too, and the link must still be there.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"link.json", "new.json"}));
}

TEST(AtomicCreate, OfManyWritersOfOneNewFileExactlyOneWins) {
    TempDir dir;
    const auto target = dir / "race.json";
    constexpr int kThreads = 8;
    // Holds int and not bool because vector<bool> packs its elements into shared bits, and threads
    // writing neighbouring ones would race.
    std::vector<int> won(kThreads, 0);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] { won[t] = atomic_create(target, std::to_string(t)).ok(); });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(std::count(won.begin(), won.end(), 1), 1);
    // Each thread writes its own index, so the position of the one success tells what the file
    // must contain. A loser that had replaced the file would show up as a different number.
    const int winner = static_cast<int>(std::find(won.begin(), won.end(), 1) - won.begin());
    EXPECT_EQ(read_file(target), std::to_string(winner));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"race.json"});
}

}  // namespace
}  // namespace tovrin
