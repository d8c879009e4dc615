// The watcher wiring: which batches reach the page as "mods-changed" (the handler over made-up
// batches), when watch_mod_folders keeps or replaces the running watcher, and the real thing: a
// file dropped into Mods raises the event once, and our own switch of a mod raises none.
#include "app/commands/mods/mods_watching.h"

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands/mods/mods_fixture.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/state/environment_cache.h"
#include "app/watcher/mod_folder_changes.h"

namespace tovrin::app::testing {
namespace {

// Tests the watcher in two layers. ModFolderChange hands made-up batches straight to
// on_mod_folder_change and counts the events in a RecordingSink, so no timing is involved.
// WatchModFolders starts real watchers through watch_mod_folders, which keeps the running one in
// the mods_watcher slot of AppState, and tests that expect events wait on a WaitingSink. Tests
// that expect a watcher refresh the mods cache first. Both layers depend on the quiet window in
// AppState, which a switch of a mod opens before its own write can be announced.
WatchBatch events(std::vector<WatchEvent> list) { return WatchBatch{std::move(list)}; }

class ModFolderChange : public ::testing::Test {
protected:
    // How many events one batch raises.
    std::size_t raised_by(const WatchBatch& batch) {
        // A new sink for each batch makes the count belong to this batch alone, while state is
        // shared between calls, so an open quiet window or a held lock carries over to the next
        // one.
        auto sink = std::make_shared<RecordingSink>();
        const ModFolderWatch watch{mounted_app(sink), state, home.data_dir()};
        on_mod_folder_change(watch, batch);
        for (const auto& event : sink->events()) {
            EXPECT_EQ(event.name, "mods-changed");
            // The event carries no data; it only tells the page that something changed.
            EXPECT_EQ(event.payload, nullptr);
        }
        return sink->events().size();
    }

    // Puts all paths into a single event. Batches of several events are built with events()
    // directly.
    WatchBatch touching(std::vector<fs::path> paths, WatchEventKind kind = WatchEventKind::Modify) {
        return events({WatchEvent{kind, std::move(paths)}});
    }

    ModsHome home;
    std::shared_ptr<AppState> state = home.state();
    // These paths are only named in batches; neither file is created by these tests.
    fs::path settings_file = home.client_settings();
    fs::path mod_file = home.mods_dir() / "new.zip";
};

TEST_F(ModFolderChange, AnnouncesRelevantChangesOnly) {
    struct Case {
        const char* what;
        WatchBatch batch;
        std::size_t events;
    };
    // The kind and the path both count: an Access to a relevant file raises nothing, and neither
    // does a Modify of an unrelated file in the data folder. A batch raises one event at most: the
    // last case has two events with three relevant paths and still expects 1.
    const Case cases[] = {
        {"a file in Mods", touching({mod_file}, WatchEventKind::Create), 1},
        {"clientsettings.json edited by hand", touching({settings_file}), 1},
        {"only reads", touching({mod_file, settings_file}, WatchEventKind::Access), 0},
        {"another entry of the data folder", touching({home.data_dir() / "clientsettings.tmp"}), 0},
        {"nothing", events({}), 0},
        {"watcher errors", WatchBatch{std::vector<WatcherError>{{"overflow", {mod_file}}}}, 0},
        {"several events",
         events({{WatchEventKind::Create, {mod_file}},
                 {WatchEventKind::Modify, {mod_file, settings_file}}}),
         1},
    };
    for (const Case& c : cases) EXPECT_EQ(raised_by(c.batch), c.events) << c.what;
}

TEST_F(ModFolderChange, OurOwnRewriteOfClientSettingsIsQuiet) {
    // Opens the quiet window that the next two batches fall into.
    suppress_watcher(*state);
    EXPECT_EQ(raised_by(touching({settings_file, home.data_dir() / "clientsettings.bkp"})), 0u);
    EXPECT_EQ(raised_by(touching({settings_file, mod_file})), 1u)
        << "the quiet window holds back nothing but clientsettings.json";

    // A deadline of now is already reached when the handler looks at the clock, which ends the
    // window without a sleep.
    state->watcher_quiet_until.replace(std::chrono::steady_clock::now());
    EXPECT_EQ(raised_by(touching({settings_file})), 1u) << "a window that has run out";
}

TEST_F(ModFolderChange, ALongOperationSwallowsTheBatchesWhileItRuns) {
    state->operation_lock.lock();
    // The handler runs on the thread that holds the lock, so it must give up the batch at once;
    // waiting for the lock would hang here.
    EXPECT_EQ(raised_by(touching({mod_file})), 0u);
    state->operation_lock.unlock();
    EXPECT_EQ(raised_by(touching({mod_file})), 1u);
}

TEST_F(ModFolderChange, WithoutTheStateEveryRelevantBatchIsAnnounced) {
    auto sink = std::make_shared<RecordingSink>();
    // An empty weak pointer stands for a state that is already destroyed. With no quiet window or
    // lock to consult, the handler announces even a change of clientsettings.json.
    ModFolderWatch watch{mounted_app(sink), std::weak_ptr<AppState>(), home.data_dir()};
    on_mod_folder_change(watch, touching({settings_file}));
    EXPECT_EQ(sink->events().size(), 1u);
}

// The debouncer of the running watcher, to tell a kept watcher from a new one.
const DebouncedWatcher* running(AppState& state) {
    // The pointer serves only as an identity to compare and must not be followed, since a replaced
    // watcher may be gone.
    return state.mods_watcher.with(
        [](std::optional<ModsWatcher>& slot) { return slot ? slot->debouncer.get() : nullptr; });
}

std::vector<fs::path> watched(AppState& state) {
    // Returns a copy, so the list can be compared after access to the slot has ended. An empty
    // slot gives an empty list.
    return state.mods_watcher.with([](std::optional<ModsWatcher>& slot) {
        return slot ? slot->watched : std::vector<fs::path>{};
    });
}

TEST(WatchModFolders, KeepsTheWatcherUntilTheFoldersChange) {
    const ModsHome home;
    const auto state = home.state();
    const auto app = mounted_app(std::make_shared<RecordingSink>());
    ASSERT_TRUE(refresh_mods_cache(*state).ok());

    watch_mod_folders(app, state);
    const DebouncedWatcher* first = running(*state);
    ASSERT_NE(first, nullptr);
    // The order is part of the check: mod folders first, the data folder last.
    EXPECT_EQ(watched(*state), (std::vector<fs::path>{home.mods_dir(), home.data_dir()}));
    watch_mod_folders(app, state);
    EXPECT_EQ(running(*state), first);

    // This folder did not exist during the first two calls, so the folder list was equal and the
    // watcher was kept. Now the list grows from two entries to three, which forces a new watcher.
    fs::create_directories(home.data_dir() / "ModsByServer");
    watch_mod_folders(app, state);
    EXPECT_NE(running(*state), first);
    EXPECT_EQ(watched(*state),
              (std::vector<fs::path>{home.mods_dir(), home.data_dir() / "ModsByServer",
                                     home.data_dir()}));
}

TEST(WatchModFolders, WithoutADataFolderTheSlotStaysEmpty) {
    const TempHome home;
    const auto state = home.state();
    watch_mod_folders(mounted_app(std::make_shared<RecordingSink>()), state);
    EXPECT_EQ(running(*state), nullptr);
}

TEST(WatchModFolders, AFileDroppedIntoModsRaisesModsChangedOnce) {
    const ModsHome home;
    const auto state = home.state();
    const auto sink = std::make_shared<WaitingSink>();
    ASSERT_TRUE(refresh_mods_cache(*state).ok());
    watch_mod_folders(mounted_app(sink), state);

    ModsHome::add_zip_mod_in(home.mods_dir(), "dropped.zip", "dropped", "1.0.0");
    ASSERT_TRUE(sink->wait_for(1));
    // A second drop, long after every event of the first: had the first raised more than one
    // event, they would all stand before this one's.
    ModsHome::add_zip_mod_in(home.mods_dir() / "sub", "later.zip", "later", "1.0.0");
    // The second drop creates the folder sub as well as the zip in it, and both together must
    // count as one event: 1 + 1 = 2.
    ASSERT_TRUE(sink->wait_for(2));
    const auto seen = sink->events();
    EXPECT_EQ(seen.size(), 2u);
    for (const auto& event : seen) EXPECT_EQ(event.name, "mods-changed");
}

TEST(WatchModFolders, SwitchingAModOffRaisesNoEventButAHandEditDoes) {
    const ModsHome home;
    const auto mod = home.add_zip_mod("alpha.zip", "alpha", "1.0.0");
    // The file exists before watching starts, so the switch and the later hand edit are both
    // changes to a known file, not its creation.
    home.write_client_settings(R"({"stringListSettings":{"disabledMods":[]}})");
    const auto state = home.state();
    const auto sink = std::make_shared<WaitingSink>();
    ASSERT_TRUE(refresh_mods_cache(*state).ok());
    watch_mod_folders(mounted_app(sink), state);

    // Called directly instead of through the dispatcher; it still opens the quiet window, which
    // the zero count below depends on.
    const auto switched = set_mods_active_blocking(*state, {mod.string()}, false);
    ASSERT_TRUE(switched.ok()) << switched.error();
    ASSERT_FALSE(switched->mods.at(0).isActive);
    // Long enough for the switch's batch to have been handed over, and for the quiet window to
    // have run out before a program other than the manager edits the file.
    std::this_thread::sleep_for(kWatcherQuietWindow + std::chrono::milliseconds(200));
    // Must be checked before the hand edit, whose own event would hide one raised by the switch.
    EXPECT_EQ(sink->events().size(), 0u);
    write_text(home.client_settings(), R"({"stringListSettings":{"disabledMods":["x"]}})");
    ASSERT_TRUE(sink->wait_for(1));
    EXPECT_EQ(sink->events().size(), 1u);
}

}  // namespace
}  // namespace tovrin::app::testing
