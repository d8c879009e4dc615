#include "core/mods/changes/switch_mods.h"

#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "core/clientsettings/client_settings.h"
#include "core/mods/changes/installed_lookup.h"
#include "support/temp_dir.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

// The chained assignment moves the text into sourcePath first and then copies it from there into
// key, so both hold the path.
InstalledMod mod(std::string key, std::string id, std::optional<std::string> version) {
    InstalledMod m;
    m.key = m.sourcePath = std::move(key);
    m.modId = std::move(id);
    m.version = std::move(version);
    return m;
}

class SetModsActive : public ::testing::Test {
protected:
    std::vector<std::string> disabled() const {
        auto settings = read_client_settings(dir.path());
        EXPECT_TRUE(settings.ok());
        return settings->disabled_mods;
    }
    // The entries are pasted in as raw JSON, so callers supply the quotes and commas; an empty
    // string gives an empty array.
    void write_disabled(const std::string& entries) const {
        dir.write("clientsettings.json",
                  R"({"stringListSettings":{"disabledMods":[)" + entries + "]}}");
    }
    Result<ModsSwitch, std::string> run(std::vector<std::string> keys, bool active) {
        return set_mods_active(dir.path(), installed, keys, active,
                               [&](const std::string& line) { reports.push_back(line); });
    }

    testing::TempDir dir;
    const fs::path file = dir / "clientsettings.json";
    // One record has a padded version, one has no version and one has a blank id, which are the
    // cases where the reported name and the written entry differ.
    std::vector<InstalledMod> installed{
        mod("/m/Mods/foo.zip", "Foo", " 1.2 "),
        mod("/m/Mods/bar", "bar", std::nullopt),
        mod("/m/Mods/blank.zip", "  ", "1.0"),
    };
    std::vector<std::string> reports;
};

TEST_F(SetModsActive, SwitchingOffCreatesTheFileAndReportsBeforeWriting) {
    // Stays empty if the callback never runs, and an empty optional does not equal false, so the
    // check below proves both that a report was made and that it came before the file existed.
    std::optional<bool> file_existed_at_report;
    auto switched = set_mods_active(dir.path(), installed, {"/m/Mods/foo.zip", "/m/Mods/bar"},
                                    false, [&](const std::string& line) {
                                        reports.push_back(line);
                                        file_existed_at_report = fs::exists(file);
                                    });
    ASSERT_TRUE(switched.ok()) << switched.error();
    EXPECT_TRUE(switched->saved);
    // The report keeps the version as installed, so "Foo" is followed by a separating space and
    // then by the padding. The entry written to the file uses the trimmed "1.2".
    EXPECT_EQ(switched->names, (std::vector<std::string>{"Foo  1.2 ", "bar ?"}));
    EXPECT_EQ(reports, std::vector<std::string>{"Turned off 2 mod(s): Foo  1.2 , bar ?"});
    EXPECT_EQ(file_existed_at_report, false);
    EXPECT_EQ(disabled(), (std::vector<std::string>{"Foo@1.2", "bar"}));
}

TEST_F(SetModsActive, NothingIsWrittenWhenNothingChanges) {
    write_disabled(R"("foo@1.2")");
    const std::string before = read_file(file);
    for (bool active : {false, true}) {
        // Off again (the entry is there in other letter case), then on for a mod that is on.
        auto switched = run({active ? "/m/Mods/bar" : "/m/Mods/foo.zip"}, active);
        ASSERT_TRUE(switched.ok()) << switched.error();
        EXPECT_FALSE(switched->saved);
        EXPECT_EQ(read_file(file), before);
    }
    // Without a save there is no backup copy either.
    EXPECT_FALSE(fs::exists(dir / "clientsettings.bkp"));

    // An empty selection still succeeds and is still reported, with a count of zero.
    auto none = run({}, true);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->saved);
    EXPECT_EQ(reports.back(), "Turned on 0 mod(s): ");
}

TEST_F(SetModsActive, SwitchingOnRemovesThePlainAndTheVersionedEntryOnly) {
    write_disabled(R"("foo", "FOO@1.2", "foo@1.1", "bar")");
    auto switched = run({"/m/Mods/foo.zip"}, true);
    ASSERT_TRUE(switched.ok()) << switched.error();
    EXPECT_TRUE(switched->saved);
    EXPECT_EQ(disabled(), (std::vector<std::string>{"foo@1.1", "bar"}));
}

TEST_F(SetModsActive, AKeyGivenTwiceIsNamedTwiceAndSwitchedOnce) {
    // The repeated key is counted twice in the report but adds one entry. The mod with the blank
    // id is neither named nor written, although its key is known.
    auto switched = run({"/m/Mods/bar", "/m/Mods/bar", "/m/Mods/blank.zip"}, false);
    ASSERT_TRUE(switched.ok()) << switched.error();
    EXPECT_EQ(reports, std::vector<std::string>{"Turned off 2 mod(s): bar ?, bar ?"});
    EXPECT_EQ(disabled(), std::vector<std::string>{"bar"});
}

TEST_F(SetModsActive, AnUnknownKeyWritesNothingForAnyKey) {
    write_disabled("");
    const std::string before = read_file(file);
    // The second key is an installed path in other letter case, and keys must match exactly. The
    // valid key before it must not be written either, so lookup has to finish for all keys before
    // any change.
    for (const char* unknown : {"/m/Mods/gone.zip", "/M/MODS/BAR"}) {
        auto failed = run({"/m/Mods/bar", unknown}, false);
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error(), "That mod is no longer installed. The list will refresh.");
        EXPECT_EQ(read_file(file), before);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(SetModsActive, AnUnreadableFileIsTheError) {
    // A lone FF byte is not valid UTF-8. The reading fails before anything is reported, so the
    // user is not told of a switch that did not happen.
    dir.write("clientsettings.json", "{\"a\":\"\xff\"}");
    auto failed = run({"/m/Mods/bar"}, false);
    ASSERT_FALSE(failed.ok());
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(failed.error().rfind("I/O error at " + file.string() + ": ", 0), 0u)
        << failed.error();
    EXPECT_TRUE(reports.empty());
}

TEST_F(SetModsActive, ConcurrentSwitchesNeverLoseEachOther) {
    // Sixteen threads each add one entry to the same file. If two of them read the same old list
    // and then wrote in turn, one entry would be lost and the final count would fall below 16.
    std::vector<InstalledMod> many;
    for (int i = 0; i < 16; ++i)
        many.push_back(mod("/m/Mods/m" + std::to_string(i), "m" + std::to_string(i), "1"));
    std::vector<std::thread> threads;
    for (const InstalledMod& m : many) {
        // The key is copied into each thread, since the loop has moved on to another mod by the
        // time the thread may run.
        threads.emplace_back([&, key = m.key] {
            EXPECT_TRUE(set_mods_active(dir.path(), many, {key}, false).ok());
        });
    }
    // The threads use local variables by reference, so they must finish before the result is read
    // and the test returns.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(disabled().size(), many.size());
    // Only the settings file and its backup may remain; a temporary file left by any of the writes
    // would fail here.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "clientsettings.json" || name == "clientsettings.bkp") << name;
    }
}

}  // namespace
}  // namespace tovrin::mods
