/*
 * Checks that changed settings reach clientsettings.json without losing anything the user had.
 * Settings are read, changed in memory and saved; a save first copies the old file to
 * clientsettings.bkp and then replaces it. edit_client_settings runs those steps as one under the
 * folder's lock, which the last two tests load from several threads and from two processes. The
 * failure tests make single steps impossible and check that the file keeps its old bytes. Many
 * tests also compare the folder's exact list of names, so a temporary file left behind fails them.
 */
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/clientsettings/client_settings.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace tovrin {
namespace {

using testing::read_file;
using testing::TempDir;

// Lists the direct children by name as a set, because directory order isn't fixed. Throws when the
// folder doesn't exist.
std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Takes the folder's path, so it also works for folders that don't exist yet. A failed read is
// recorded and gives an empty value, which lets the test continue.
ClientSettings read_ok(const std::filesystem::path& folder) {
    auto read = read_client_settings(folder);
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().text());
    return read.ok() ? std::move(read).value() : ClientSettings{};
}

TEST(SaveClientSettings, ChangesOnlyTheDisabledListAndKeepsABackup) {
    const TempDir dir;
    // Mixes what a lenient reader accepts: a comment, an unquoted key, single quotes, trailing
    // commas and a number in the list of mods.
    const std::string original =
        "{\n  // the game's own\n  \"boolSettings\": {\"fullscreen\": true},\n"
        "  \"floatSettings\": {\"gamma\": 1.50},\n"
        "  stringListSettings: {modPaths: ['Mods', '/x'], disabledMods: ['old', 7]},\n"
        "  \"zLast\": \"\xC3\xBC\",\n}\n";
    const auto file = dir.write("clientsettings.json", original);

    ClientSettings settings = read_ok(dir.path());
    // The last argument is the wanted state: false puts the mod on the disabled list, true takes
    // it off. The return value tells whether the list changed.
    ASSERT_TRUE(set_mod_active_in_client_settings(settings, "new", std::nullopt, false));
    const auto saved = save_client_settings(settings);
    ASSERT_TRUE(saved.ok()) << saved.error().text();

    // Saving writes strict JSON, so the comment goes and 1.50 becomes 1.5. Sections and their
    // members keep their order, and the non-ASCII text stays as UTF-8 bytes without being escaped.
    // The 7 disappears because the list is written from the strings that were read, followed by
    // the new entry.
    EXPECT_EQ(read_file(file),
              "{\n"
              "  \"boolSettings\": {\n    \"fullscreen\": true\n  },\n"
              "  \"floatSettings\": {\n    \"gamma\": 1.5\n  },\n"
              "  \"stringListSettings\": {\n"
              "    \"modPaths\": [\n      \"Mods\",\n      \"/x\"\n    ],\n"
              "    \"disabledMods\": [\n      \"old\",\n      \"new\"\n    ]\n"
              "  },\n"
              "  \"zLast\": \"\xC3\xBC\"\n"
              "}");
    // The backup holds the original bytes, with the comment and formatting that the new file has
    // lost.
    EXPECT_EQ(read_file(dir / "clientsettings.bkp"), original);
    EXPECT_EQ(names_in(dir.path()),
              (std::set<std::string>{"clientsettings.json", "clientsettings.bkp"}));
    EXPECT_TRUE(settings.found);

    // The backup always holds the file as it was before the most recent save.
    const std::string first_save = read_file(file);
    // The second save starts from the same settings value, without another read. Its backup must
    // be the text of the first save, no longer the original.
    ASSERT_TRUE(set_mod_active_in_client_settings(settings, "old", std::nullopt, true));
    ASSERT_TRUE(save_client_settings(settings).ok());
    EXPECT_EQ(read_file(dir / "clientsettings.bkp"), first_save);
}

TEST(SaveClientSettings, PutsTheListWhereTheNextReadFindsIt) {
    // A file text, and the whole document expected after mod "m" is disabled in it.
    struct Case {
        const char* name;
        const char* before;
        const char* after;  // compact form of the saved document
    };
    // Where a file has two spellings of the same section, only the one the reader prefers may
    // change; a list written into the other would be ignored by the next read. Replacing a value
    // of the wrong type keeps its place, so in the first case the section stays between "a" and
    // "z".
    const std::vector<Case> cases = {
        {"list holder of the wrong type is replaced in place",
         R"({"a":1,"stringListSettings":5,"z":2})",
         R"({"a":1,"stringListSettings":{"disabledMods":["m"]},"z":2})"},
        {"another tool's spelling is kept",
         R"({"StringListSettings":{"DisabledMods":[],"modPaths":["p"]}})",
         R"({"StringListSettings":{"DisabledMods":["m"],"modPaths":["p"]}})"},
        {"the member the read used is the one written",
         R"({"StringListSettings":{"disabledMods":[]},"stringListSettings":{"disabledMods":[]}})",
         R"({"StringListSettings":{"disabledMods":[]},"stringListSettings":{"disabledMods":["m"]}})"},
        {"missing members are appended at the end", R"({"a":{}})",
         R"({"a":{},"stringListSettings":{"disabledMods":["m"]}})"},
        {"missing list inside the holder", R"({"stringListSettings":{"modPaths":[]}})",
         R"({"stringListSettings":{"modPaths":[],"disabledMods":["m"]}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        dir.write("clientsettings.json", c.before);
        ClientSettings settings = read_ok(dir.path());
        ASSERT_TRUE(set_mod_active_in_client_settings(settings, "m", std::nullopt, false));
        ASSERT_TRUE(save_client_settings(settings).ok());
        // Parsing the file and writing it compactly leaves out the indentation, so the cases
        // compare structure and order only.
        const auto saved = json::parse_json(read_file(dir / "clientsettings.json"));
        ASSERT_TRUE(saved.ok());
        EXPECT_EQ(json::write_compact(*saved), c.after);
        // Reading back is the real requirement: wherever the list was put, the next read has to
        // find it.
        EXPECT_EQ(read_ok(dir.path()).disabled_mods, std::vector<std::string>{"m"});
    }
}

TEST(SaveClientSettings, IntoAMissingFolderCreatesItWithoutBackup) {
    const TempDir dir;
    const auto folder = dir / "Data/VintagestoryData";
    // A missing folder counts as a missing file, so the read succeeds with the default document
    // and the save has to create both folder levels.
    ClientSettings settings = read_ok(folder);
    ASSERT_FALSE(settings.found);
    set_mod_active_in_client_settings(settings, "m", "1.0", false);
    ASSERT_TRUE(save_client_settings(settings).ok());
    // There was no earlier file to copy, so no backup appears.
    EXPECT_EQ(names_in(folder), std::set<std::string>{"clientsettings.json"});
    const ClientSettings again = read_ok(folder);
    EXPECT_TRUE(again.found);
    EXPECT_EQ(again.disabled_mods, std::vector<std::string>{"m@1.0"});
    // The default document is saved whole, not only the section with the mod list.
    EXPECT_TRUE(find_json_key(again.document, "boolSettings") != nullptr);
}

TEST(SaveClientSettings, RefusesToReplaceAFileThatDoesNotParse) {
    const TempDir dir;
    const std::string broken = "{\n  \"intSettings\": {\"fov\": 90},\n  unclosed: [\n";
    const auto file = dir.write("clientsettings.json", broken);
    // An earlier backup may be the only good copy left, so a refused save must not overwrite it
    // with the broken text.
    dir.write("clientsettings.bkp", "previous");

    ClientSettings settings = read_ok(dir.path());
    // The change works in memory, because only the save refuses. The parse failure stays in the
    // settings and becomes the error of the save.
    ASSERT_TRUE(set_mod_active_in_client_settings(settings, "m", std::nullopt, false));
    const auto saved = save_client_settings(settings);
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().text().starts_with("Could not parse " + file.string() + ": "))
        << saved.error().text();

    // The combined call must end with the same message as reading, changing and saving by hand.
    const auto edited = edit_client_settings(dir.path(), [](ClientSettings& s) {
        return set_mod_active_in_client_settings(s, "m", std::nullopt, false);
    });
    ASSERT_FALSE(edited.ok());
    EXPECT_EQ(edited.error().text(), saved.error().text());

    EXPECT_EQ(read_file(file), broken);
    EXPECT_EQ(read_file(dir / "clientsettings.bkp"), "previous");
    EXPECT_EQ(names_in(dir.path()),
              (std::set<std::string>{"clientsettings.json", "clientsettings.bkp"}));
}

// A top level that is no object is not the game's settings either: two toggles must not replace
// both the file and its backup with the default document.
TEST(SaveClientSettings, RefusesToReplaceAFileWhoseTopLevelIsNoObject) {
    for (const char* original : {"[1, 2]", "null", "42", "\"x\""}) {
        SCOPED_TRACE(original);
        const TempDir dir;
        const auto file = dir.write("clientsettings.json", original);
        // The first save would move the original into the backup, and the second would replace
        // that backup with the first one's output. Only after two rounds would the original be
        // gone completely.
        for (int toggle = 0; toggle < 2; ++toggle) {
            const auto edited = edit_client_settings(dir.path(), [&](ClientSettings& s) {
                // A different id each time, so that the second round would be a real change as
                // well.
                const std::string id = "m" + std::to_string(toggle);
                return set_mod_active_in_client_settings(s, id, std::nullopt, false);
            });
            ASSERT_FALSE(edited.ok());
            EXPECT_EQ(edited.error().text(),
                      "Could not parse " + file.string() + ": the top level is not an object");
        }
        EXPECT_EQ(read_file(file), original);
        // The refusal comes before the backup step, so not even a copy appears.
        EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"clientsettings.json"});
    }
}

TEST(SaveClientSettings, AFailedBackupLeavesTheFileUntouched) {
    const TempDir dir;
    const auto file = dir.write("clientsettings.json", R"({"a":1})");
    // A folder with content sits at the backup's path, so no file can be put there.
    std::filesystem::create_directories(dir / "clientsettings.bkp/in-the-way");
    ClientSettings settings = read_ok(dir.path());
    set_mod_active_in_client_settings(settings, "m", std::nullopt, false);
    const auto saved = save_client_settings(settings);
    ASSERT_FALSE(saved.ok());
    // The error names the backup, not the settings file, because that is the step that failed.
    EXPECT_TRUE(saved.error().text().starts_with("I/O error at " +
                                                 (dir / "clientsettings.bkp").string() + ": "))
        << saved.error().text();
    // The file may only be replaced once its backup exists; in the other order the old text would
    // already be lost here.
    EXPECT_EQ(read_file(file), R"({"a":1})");
    // The backup name in this set is the folder put there above. Nothing else was left behind.
    EXPECT_EQ(names_in(dir.path()),
              (std::set<std::string>{"clientsettings.json", "clientsettings.bkp"}));
}

// A write that cannot be made, and a rename that is refused, are failures at the file, and the
// file keeps what it held.
TEST(SaveClientSettings, AFailedWriteOrRenameIsReportedAtTheFile) {
    const TempDir dir;
    const auto locked = dir / "locked";
    std::filesystem::create_directories(locked);
    // Root isn't held back by permission bits, so the saves have to run as an ordinary user, who
    // needs to own the tree to change its mode.
    testing::hand_tree_to_unprivileged_user(dir.path());
    EXPECT_EQ(testing::run_unprivileged([&]() -> std::string {
                  ::chmod(locked.c_str(), 0555);  // no new file can be made in it
                  // The folder can still be listed and entered, so the read just finds no file.
                  // Only creating one fails.
                  ClientSettings settings = read_ok(locked);
                  set_mod_active_in_client_settings(settings, "m", std::nullopt, false);
                  const auto saved = save_client_settings(settings);
                  ::chmod(locked.c_str(), 0755);
                  // The outcome comes back as text and is compared outside the lambda, so a save
                  // that wrongly succeeds shows up as a readable difference.
                  return saved.ok() ? "reported as saved" : saved.error().text();
              }),
              "I/O error at " + (locked / "clientsettings.json").string() +
                  ": Permission denied (os error 13)");

    // In a sticky folder only a file's owner may replace it: the backup and the new text are
    // written, the rename over another user's file is refused.
    if (!testing::running_as_root())
        GTEST_SKIP() << "the rename case needs a file owned by another user";
    // Made after the tree was handed over, so this folder and the file in it belong to root. That
    // matters because a sticky folder's owner may replace files in it too, and then the rename
    // would go through.
    const auto sticky = dir / "sticky";
    std::filesystem::create_directories(sticky);
    ::chmod(sticky.c_str(), 01777);
    const auto file = dir.write("sticky/clientsettings.json", R"({"a":1})");
    // Anyone may create files here, so the save gets as far as the rename. That is refused with
    // error 1, unlike the locked folder above, where creating the file already failed with error
    // 13.
    EXPECT_EQ(testing::run_unprivileged([&]() -> std::string {
                  ClientSettings settings = read_ok(sticky);
                  set_mod_active_in_client_settings(settings, "m", std::nullopt, false);
                  const auto saved = save_client_settings(settings);
                  return saved.ok() ? "reported as saved" : saved.error().text();
              }),
              "I/O error at " + file.string() + ": Operation not permitted (os error 1)");
    EXPECT_EQ(read_file(file), R"({"a":1})");
    // The backup stays, since it was finished before the rename, but the new text under its
    // temporary name has to be removed.
    EXPECT_EQ(names_in(sticky),
              (std::set<std::string>{"clientsettings.json", "clientsettings.bkp"}));
}

TEST(SaveClientSettings, AFolderThatCannotBeCreatedIsAnErrorAtIt) {
    const TempDir dir;
    dir.write("blocked", "a file, not a folder");
    // Part of the path is a plain file, so nothing can exist below it. Reading treats that as
    // missing settings; only the save has to report it.
    ClientSettings settings = read_ok(dir / "blocked/data");
    // Nothing was changed, yet the save tries to write: skipping needless saves is left to
    // edit_client_settings.
    const auto saved = save_client_settings(settings);
    ASSERT_FALSE(saved.ok());
    // The error names the folder that couldn't be made, not the file that would have gone into it.
    EXPECT_TRUE(
        saved.error().text().starts_with("I/O error at " + (dir / "blocked/data").string() + ": "))
        << saved.error().text();
}

TEST(EditClientSettings, SavesOnlyWhenTheEditChangedSomething) {
    const TempDir dir;
    const std::string original = R"({"stringListSettings":{"disabledMods":["a"]}})";
    const auto file = dir.write("clientsettings.json", original);

    auto unchanged = edit_client_settings(dir.path(), [](ClientSettings& s) {
        // "A" matches the listed "a" regardless of letter case, so the edit returns false and the
        // file isn't rewritten, not even with the same content.
        return set_mod_active_in_client_settings(s, "A", std::nullopt, false);
    });
    ASSERT_TRUE(unchanged.ok());
    EXPECT_FALSE(*unchanged);
    EXPECT_EQ(read_file(file), original);
    EXPECT_FALSE(std::filesystem::exists(dir / "clientsettings.bkp"));

    // A mod update that keeps a disabled mod disabled under its new version: one save.
    auto updated = edit_client_settings(dir.path(), [](ClientSettings& s) {
        // Both calls go into variables of their own. Joined directly with ||, the second would be
        // skipped whenever the first had changed something, and the mod would end up enabled.
        const bool on = set_mod_active_in_client_settings(s, "b", "1.0", true);
        const bool off = set_mod_active_in_client_settings(s, "b", "1.1", false);
        return on || off;
    });
    ASSERT_TRUE(updated.ok());
    EXPECT_TRUE(*updated);
    EXPECT_EQ(read_ok(dir.path()).disabled_mods, (std::vector<std::string>{"a", "b@1.1"}));
    // Holding the original shows that just one save took place; another would have replaced it
    // with an intermediate state.
    EXPECT_EQ(read_file(dir / "clientsettings.bkp"), original);
}

TEST(EditClientSettings, ConcurrentSwitchesOfDifferentModsAreAllKept) {
    const TempDir dir;
    dir.write("clientsettings.json", R"({"intSettings":{"fov":90}})");
    constexpr int kThreads = 6;
    constexpr int kModsPerThread = 8;
    std::vector<std::thread> threads;
    // Sized in advance with one slot per thread, so the threads never write to the same string and
    // the vector doesn't move while they run.
    std::vector<std::string> failures(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // The thread's number is captured by value because the loop goes on changing it while the
        // thread runs.
        threads.emplace_back([&, t] {
            for (int m = 0; m < kModsPerThread; ++m) {
                const std::string id = "mod" + std::to_string(t) + "-" + std::to_string(m);
                const auto off = edit_client_settings(dir.path(), [&](ClientSettings& s) {
                    return set_mod_active_in_client_settings(s, id, std::nullopt, false);
                });
                if (!off.ok()) failures[t] = off.error().text();
                // Every other mod goes back on, so removals race with additions too.
                if (m % 2 == 1) {
                    // A second locked edit, so other threads can save between the two. It has to
                    // find and remove its own entry in whatever list they left.
                    const auto on = edit_client_settings(dir.path(), [&](ClientSettings& s) {
                        return set_mod_active_in_client_settings(s, id, std::nullopt, true);
                    });
                    if (!on.ok()) failures[t] = on.error().text();
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& failure : failures) EXPECT_EQ(failure, "");

    // Only the even numbers stay disabled: 0, 2, 4 and 6 for each of 6 threads, 24 entries in all.
    // An edit based on an outdated read would drop another thread's entry or bring back a removed
    // one.
    std::vector<std::string> expected;
    for (int t = 0; t < kThreads; ++t)
        for (int m = 0; m < kModsPerThread; m += 2)
            expected.push_back("mod" + std::to_string(t) + "-" + std::to_string(m));
    std::vector<std::string> disabled = read_ok(dir.path()).disabled_mods;
    // The order depends on how the threads interleaved, so both lists are sorted before comparing.
    std::sort(disabled.begin(), disabled.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(disabled, expected);
    EXPECT_EQ(names_in(dir.path()),
              (std::set<std::string>{"clientsettings.json", "clientsettings.bkp"}));
}

// Two processes switching mods in one data folder (the devtool beside the window) each hold the
// folder's lock across their read, edit and save, so no switch is lost.
TEST(EditClientSettings, SwitchesFromTwoProcessesAreAllKept) {
    const TempDir dir;
    dir.write("clientsettings.json", R"({"intSettings":{"fov":90}})");
    constexpr int kProcesses = 2;
    constexpr int kModsEach = 40;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        // Separate processes share no memory, so a lock that lives only inside one process
        // couldn't keep these edits apart.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A child reports only through its exit code. It leaves with _exit, which skips
            // destructors; otherwise its copy of the TempDir could clean up the folder that the
            // other process is still using.
            int failures = 0;
            for (int m = 0; m < kModsEach; ++m) {
                const std::string id = "p" + std::to_string(p) + "-" + std::to_string(m);
                const auto off = edit_client_settings(dir.path(), [&](ClientSettings& s) {
                    return set_mod_active_in_client_settings(s, id, std::nullopt, false);
                });
                if (!off.ok()) ++failures;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    // Both children must have ended before the list is read, or edits still under way would look
    // lost.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // All ids differ, so the count alone is enough: 2 processes with 40 mods each make 80, and a
    // lost edit would make it smaller.
    EXPECT_EQ(read_ok(dir.path()).disabled_mods.size(),
              static_cast<std::size_t>(kProcesses * kModsEach));
}

}  // namespace
}  // namespace tovrin
