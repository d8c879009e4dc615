// The five events: registered once in their order, their payloads' JSON, emits from many threads
// reaching the sink in each thread's order, and the headless sink's lines.
#include "app/bridge/events.h"

#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/bridge/events_line_sink.h"
#include "bridge_test_support.h"
#include "core/describe/register.h"

namespace tovrin::app::testing {
namespace {

// The order of the entries is compared as well as their names, so moving a registration fails this
// test.
TEST(Events, TheFiveAreRegisteredInTheirOrderOnce) {
    TypeCollection types;
    EventTable table = register_app_events(types);
    std::vector<std::string> names;
    for (const auto& entry : table.entries()) names.push_back(entry.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"mods-changed", "update-progress", "modlist-progress",
                                        "backup-progress", "launch-progress"}));
    // The payloads and the enumerations they use are named types of the page.
    for (const char* type : {"ModsChanged", "UpdateProgress", "UpdateStage", "ModlistProgress",
                             "BackupProgress", "LaunchProgress", "LaunchStage", "LaunchStep"}) {
        EXPECT_NE(types.find(type), nullptr) << type;
    }
    // Five payloads and three enumerations, UpdateStage, LaunchStage and LaunchStep, make eight.
    // The exact size also catches a type registered by accident, which the lookups above would
    // miss.
    EXPECT_EQ(types.size(), 8u);

    // The name alone decides: a different type under a known name is refused too. The refusal is a
    // returned error, and the table must still have its five entries afterwards.
    const auto again = table.add("mods-changed", type_id_for("Other"));
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), "Another event with name mods-changed is already registered!");
    EXPECT_EQ(table.entries().size(), 5u);
}

TEST(Events, PayloadsKeepTheirMemberOrderAndWriteAbsentValuesAsNull) {
    auto sink = std::make_shared<RecordingSink>();
    const auto app = mounted_app(sink);
    ASSERT_TRUE(emit_event(*app, ModsChanged{}).ok());
    emit_update_progress(*app, "install:foo", UpdateStage::Downloading, std::nullopt, std::nullopt);
    emit_update_progress(*app, "foo@1.0", UpdateStage::Failed, 12.5, "No space left");
    ASSERT_TRUE(emit_modlist_progress(*app, ModlistProgress{2, 7, "Installing"}).ok());
    ASSERT_TRUE(emit_backup_progress(*app, BackupProgress{50, "Saves/a.vcdbs"}).ok());
    // World, percent and the cancel flag are left at their defaults, and the expected line shows
    // them as null, null and false instead of leaving the members out.
    LaunchProgress launch;
    launch.stage = LaunchStage::Cancelled;
    launch.step_kind = LaunchStep::DataBackup;
    launch.step = 2;
    launch.total = 4;
    launch.label = "Backing up";
    ASSERT_TRUE(emit_launch_progress(*app, launch).ok());

    std::vector<std::string> lines;
    for (const auto& event : sink->events()) {
        // Comparing dumped text checks the member order and the form of the numbers: the backup
        // percent given as 50 must be written as 50.0.
        lines.push_back(event.name + " " + event.payload.dump());
    }
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "mods-changed null",
            R"(update-progress {"key":"install:foo","stage":"downloading","percent":null,)"
            R"("message":null})",
            R"(update-progress {"key":"foo@1.0","stage":"failed","percent":12.5,)"
            R"("message":"No space left"})",
            R"(modlist-progress {"step":2,"total":7,"label":"Installing"})",
            R"(backup-progress {"percent":50.0,"label":"Saves/a.vcdbs"})",
            R"(launch-progress {"stage":"cancelled","stepKind":"dataBackup","step":2,"total":4,)"
            R"("label":"Backing up","world":null,"percent":null,"canCancel":false})",
        }));
}

TEST(Events, ATableIsMountedOnceAndAnUnregisteredEventStopsTheProcess) {
    // In this style the child process starts the test binary anew and runs up to the death
    // statement, instead of going on from a plain fork, which is unreliable when other threads
    // exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The handle is made directly and not by mounted_app, because the first check needs one
    // without an event table.
    auto app = std::make_shared<AppHandle>(PackageInfo{"Tovrin", "3.0.2"},
                                           std::make_shared<RecordingSink>());
    // The statement runs in a child process, so the exit with code 101 ends that child, and this
    // process goes on with the same handle.
    EXPECT_EXIT((void)emit_event(*app, ModsChanged{}), ::testing::ExitedWithCode(101),
                "Event mods-changed not found in registry!");
    // The first table knows mods-changed alone. Had the full table replaced it, backup-progress
    // would be found and the last check would see no exit.
    EventTable partial;
    ASSERT_TRUE(partial.add("mods-changed", type_id_for("ModsChanged")).ok());
    app->mount_event_table(std::move(partial));
    TypeCollection types;
    app->mount_event_table(register_app_events(types));  // too late: the first table stays
    EXPECT_EQ(app->event_name_for(type_id_for("ModsChanged")), "mods-changed");
    EXPECT_EXIT((void)emit_backup_progress(*app, BackupProgress{}), ::testing::ExitedWithCode(101),
                "Event backup-progress not found in registry!");
}

TEST(Events, EmitsFromManyThreadsReachTheLineSinkWholeAndInEachThreadsOrder) {
    tovrin::testing::TempDir dir;
    const auto path = dir / "events.txt";
    // The test opens the descriptor and closes it itself, after the last emit and before the file
    // is read.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const auto app = mounted_app(std::make_shared<LineEventSink>(fd));
    constexpr int threads = 4;
    constexpr std::uint32_t per_thread = 300;
    {
        // The threads are joined when this vector is destroyed at the closing brace, so every emit
        // has returned before the descriptor is closed.
        std::vector<std::jthread> emitters;
        for (int t = 0; t < threads; ++t) {
            // `t` is captured by value because the loop goes on changing it while the threads
            // start.
            emitters.emplace_back([&app, t] {
                // The label identifies the thread when the file is read back. Its 200 dots make
                // each line long, which gives a line written in pieces more chance to show.
                const std::string label = "thread " + std::to_string(t) + std::string(200, '.');
                for (std::uint32_t i = 0; i < per_thread; ++i) {
                    ASSERT_TRUE(
                        emit_modlist_progress(*app, ModlistProgress{i, per_thread, label}).ok());
                }
            });
        }
    }
    ::close(fd);

    // An unseen label starts at 0, so each thread's steps must arrive as 0, 1, 2 and so on. Lines
    // of different threads may mix in any order.
    std::map<std::string, std::uint32_t> next_step;
    std::istringstream lines(tovrin::testing::read_file(path));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        const Json event = Json::parse(line);  // a mixed line would not parse
        ASSERT_EQ(event["event"], "modlist-progress");
        const auto& payload = event["payload"];
        const std::string label = payload["label"];
        EXPECT_EQ(payload["step"], next_step[label]++) << label;
    }
    // 4 threads with 300 emits each make 1200 lines. Without this count, lines lost at the end of
    // a thread's run would go unnoticed.
    EXPECT_EQ(count, threads * static_cast<int>(per_thread));
}

}  // namespace
}  // namespace tovrin::app::testing
