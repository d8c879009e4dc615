// The installed-mods commands as the page calls them, through a dispatcher of their own
// declarations: switching and deleting with their guards, locks and log lines, and the
// configuration files kept inside ModConfig also where a link points elsewhere.
#include "app/commands/mods/mods_commands.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands/mods/mods_fixture.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "core/json/json.h"
#include "core/mods/changes/private_trash.h"

namespace tovrin::app::testing {
namespace {

// Runs list_mods, set_mods_active and delete_mods through call_mods_command on real zip files in a
// temporary home, then checks the reply, the files on disk and the shared AppState against each
// other. The fixture lists the mods before each test, so mods_cache already holds alpha and beta
// when a command looks up its keys. A state built with game_runs reports a running game; the
// fixture's own state is built without it.
std::optional<RunningGame> game_runs() { return RunningGame{"Vintagestory", 4242}; }

// A mod's key is its path as text. Order and duplicates are kept, which the tests with repeated
// keys depend on.
Json keys_of(std::initializer_list<fs::path> paths) {
    Json keys = Json::array();
    for (const auto& path : paths) keys.push_back(path.string());
    return keys;
}

// The disabledMods list of the data folder's clientsettings.json.
Json disabled_mods(const ModsHome& home) {
    const auto document = json::parse_json(tovrin::testing::read_file(home.client_settings()));
    // Null never equals an array, so an unreadable settings file fails the comparison in the
    // calling test instead of passing as an empty list.
    if (!document.ok()) return nullptr;
    return (*document)["stringListSettings"]["disabledMods"];
}

class ModsCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before any delete, because the delete test looks for alpha.zip in this
        // trash.
        tovrin::testing::use_private_trash();
        alpha = home.add_zip_mod("alpha.zip", "alpha", "1.0.0");
        beta = home.add_zip_mod("beta.zip", "beta", "2.0.0");
        // This call fills mods_cache. Without it the cache copied by the running-game test would
        // not hold the two mods it counts.
        ASSERT_EQ(call_mods_command(state, "list_mods").ok, true);
    }

    // Must stay above state: members are initialized in declaration order, and state is built from
    // home.
    ModsHome home;
    std::shared_ptr<AppState> state = home.state();
    fs::path alpha;
    fs::path beta;
};

TEST_F(ModsCommands, SwitchingOffWritesTheVersionedEntryLogsAndReturnsTheList) {
    const LogCapture log;
    // The key of alpha is given twice on purpose: the log line counts both, while disabledMods
    // gets a single entry.
    const Reply reply = call_mods_command(
        state, "set_mods_active", Json{{"keys", keys_of({alpha, alpha})}, {"active", false}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value["mods"][0]["isActive"], false);
    EXPECT_EQ(reply.value["mods"][1]["isActive"], true);
    EXPECT_EQ(disabled_mods(home), Json::array({"alpha@1.0.0"}));
    const auto messages = log.messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "Turned off 2 mod(s): alpha 1.0.0, alpha 1.0.0"),
              messages.end());
    // The settings write opens the quiet window, so that the folder watcher does not announce the
    // manager's own change.
    EXPECT_TRUE(state->watcher_quiet_until.copy().has_value());
}

TEST_F(ModsCommands, SwitchingChangesNothingButDisabledMods) {
    // Holds settings of other kinds, an unknown top-level key and a disabled mod that is not
    // installed; all of them must survive the switch.
    const Json before = Json::parse(R"({"boolSettings":{"showHud":true},"intSettings":{"fov":90},
        "stringListSettings":{"modPaths":["Mods"],"disabledMods":["other@1.0"]},"extra":[1,2]})");
    home.write_client_settings(before.dump());
    const Reply reply = call_mods_command(state, "set_mods_active",
                                          Json{{"keys", keys_of({beta})}, {"active", false}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();

    Json expected = before;
    expected["stringListSettings"]["disabledMods"] = Json::array({"other@1.0", "beta@2.0.0"});
    EXPECT_EQ(Json::parse(tovrin::testing::read_file(home.client_settings())), expected);
    // The backup holds the content from before the write, not the new one.
    EXPECT_EQ(Json::parse(tovrin::testing::read_file(home.data_dir() / "clientsettings.bkp")),
              before);
}

TEST_F(ModsCommands, SwitchingOnWhatIsOnWritesNothingAndOpensNoQuietWindow) {
    const Reply reply = call_mods_command(state, "set_mods_active",
                                          Json{{"keys", keys_of({alpha})}, {"active", true}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    // The home starts without this file, so its absence proves that no write took place.
    EXPECT_FALSE(fs::exists(home.client_settings()));
    EXPECT_FALSE(state->watcher_quiet_until.copy().has_value());
}

TEST_F(ModsCommands, AStaleKeyChangesNoModAtAll) {
    // The valid key stands before the stale one, so a loop that wrote as it went would already
    // have switched alpha off. All keys must resolve before the first write.
    const Reply reply = call_mods_command(
        state, "set_mods_active",
        Json{{"keys", keys_of({alpha, home.mods_dir() / "gone.zip"})}, {"active", false}});
    EXPECT_EQ(error_message_of(reply), "That mod is no longer installed. The list will refresh.");
    EXPECT_FALSE(fs::exists(home.client_settings()));
}

TEST_F(ModsCommands, WhileTheGameRunsNothingIsChangedOrRescanned) {
    const auto running = home.state(game_runs);
    running->mods_cache.replace(state->mods_cache.copy());
    // Removed behind the cache's back: a rescan would bring the count from 2 down to 1, so the 2
    // checked at the end shows that none ran.
    fs::remove(beta);
    for (const char* name : {"set_mods_active", "delete_mods"}) {
        const Reply reply =
            call_mods_command(running, name, Json{{"keys", keys_of({alpha})}, {"active", false}});
        EXPECT_EQ(error_message_of(reply), "Vintage Story is running. Close the game first.")
            << name;
    }
    EXPECT_TRUE(fs::exists(alpha));
    EXPECT_FALSE(fs::exists(home.client_settings()));
    EXPECT_EQ(running->mods_cache.copy().mods.size(), 2u);
}

TEST_F(ModsCommands, DeletingMovesTheModToTheTrashAndRescans) {
    const LogCapture log;
    const Reply reply = call_mods_command(state, "delete_mods", Json{{"keys", keys_of({alpha})}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    ASSERT_EQ(reply.value["mods"].size(), 1u);
    EXPECT_EQ(reply.value["mods"][0]["modId"], "beta");
    EXPECT_FALSE(fs::exists(alpha));
    EXPECT_TRUE(tovrin::testing::in_private_trash("alpha.zip"));
    const auto messages = log.messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "Moved alpha 1.0.0 to the trash (" + alpha.string() + ")"),
              messages.end());
}

TEST_F(ModsCommands, DeletingTheSameKeyTwiceStopsAtTheSecond) {
    // Keys are handled in order: beta goes to the trash, the second beta is no longer found and
    // ends the call, and alpha is never reached. What was already moved stays moved.
    const Reply reply =
        call_mods_command(state, "delete_mods", Json{{"keys", keys_of({beta, beta, alpha})}});
    EXPECT_EQ(error_message_of(reply), "I/O error at " + beta.string() + ": not an installed mod");
    EXPECT_FALSE(fs::exists(beta));
    EXPECT_TRUE(fs::exists(alpha));
    EXPECT_EQ(state->mods_cache.copy().mods.size(), 2u) << "no rescan after a failure";
}

TEST_F(ModsCommands, ListingWithoutADataFolderFailsAndStartsNoWatcher) {
    // Unlike ModsHome, a plain TempHome creates no data folder, so detection has nothing to find.
    const TempHome empty;
    const auto bare = empty.state();
    const Reply reply = call_mods_command(bare, "list_mods");
    EXPECT_EQ(error_message_of(reply), "Data folder not found. Set it in Settings.");
    EXPECT_FALSE(bare->mods_watcher.with([](auto& slot) { return slot.has_value(); }));
}

}  // namespace
}  // namespace tovrin::app::testing
