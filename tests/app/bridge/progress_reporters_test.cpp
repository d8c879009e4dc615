// How often each progress callback sends, and what it sends.
#include "app/bridge/progress_reporters.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge_test_support.h"

namespace tovrin::app::testing {
namespace {

struct Report {
    std::uint64_t done;
    std::uint64_t total;
};

class ProgressReporters : public ::testing::Test {
protected:
    // The name of every recorded event is checked on the way, so a test that uses this must have
    // sent no other kind. A null percent cannot be read as a double and would throw.
    std::vector<double> sent_percents(const std::string& event) const {
        std::vector<double> out;
        for (const auto& e : sink->events()) {
            EXPECT_EQ(e.name, event);
            out.push_back(e.payload["percent"].get<double>());
        }
        return out;
    }

    // The handle's initializer uses the sink, so the sink must be declared first.
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<AppHandle> app = mounted_app(sink);
};

TEST_F(ProgressReporters, BackupSendsTheFirstEachRiseOfOnePointAndEveryFinish) {
    struct Case {
        const char* name;
        std::vector<Report> reports;
        std::vector<double> sent;
    };
    // 5 of 10 is 50, and the repeated 10 of 10 is sent again although nothing rose. Of 200, 1 is
    // 0.5 and is held back, 2 is 1 and is sent, and 3 is 1.5, only half a point more. With a total
    // of 0, 0 done counts as finished and is sent as 0, while 5 is not.
    const Case cases[] = {
        {"0, 5, 9, 10 and 10 of 10",
         {{0, 10}, {5, 10}, {9, 10}, {10, 10}, {10, 10}},
         {0, 50, 90, 100, 100}},
        {"0 to 3 of 200", {{0, 200}, {1, 200}, {2, 200}, {3, 200}}, {0, 1}},
        {"total 0: every report of 0 done", {{0, 0}, {5, 0}, {0, 0}}, {0, 0}},
    };
    for (const auto& c : cases) {
        // Each case gets a new sink, handle and callback, so neither recorded events nor the last
        // percent sent carry over.
        sink = std::make_shared<RecordingSink>();
        app = mounted_app(sink);
        const auto report = report_backup_progress(app);
        for (const auto& r : c.reports) report(r.done, r.total, "Saves/x");
        EXPECT_EQ(sent_percents("backup-progress"), c.sent) << c.name;
    }
    ASSERT_FALSE(sink->events().empty());
    EXPECT_EQ(sink->events().front().payload, Json::parse(R"({"percent":0.0,"label":"Saves/x"})"));
}

// The second report is still at 0 but names another file, and it must go out, where the backup
// callback would hold it back. 50 of 101 is about 49.5, and a total of 0 gives 0 rather than a
// division by zero.
TEST_F(ProgressReporters, RestoreSendsEveryReport) {
    const auto report = report_restore_progress(app);
    report(0, 101, "Mods/a.zip");
    report(0, 101, "Mods/b.zip");
    report(50, 101, "Saves/w.vcdbs");
    report(101, 101, "Done");
    report(3, 0, "Done");
    const auto percents = sent_percents("backup-progress");
    ASSERT_EQ(percents.size(), 5u);
    EXPECT_EQ(percents[0], 0);
    EXPECT_EQ(percents[1], 0);
    EXPECT_DOUBLE_EQ(percents[2], 5000.0 / 101.0);
    EXPECT_EQ(percents[3], 100);
    EXPECT_EQ(percents[4], 0);
    EXPECT_EQ(sink->events()[1].payload["label"], "Mods/b.zip");
}

TEST_F(ProgressReporters, LaunchWorldCopySendsRisesAndEveryFullReportCappedAt100) {
    // The snapshot supplies what stays the same in each event: label, world, step, total and kind.
    // The reports add the percent alone.
    LaunchStepSnapshot step{"Backing up the world", "Home", 3, 5, LaunchStep::WorldBackup};
    const auto report = report_launch_progress(app, step);
    report(0, 1000);     // 0: the first is sent
    report(990, 1000);   // 99
    report(995, 1000);   // 99.5: less than one point more
    report(1000, 1000);  // 100
    report(1200, 1000);  // 120, sent as 100
    EXPECT_EQ(sent_percents("launch-progress"), (std::vector<double>{0, 99, 100, 100}));
    EXPECT_EQ(sink->events().front().payload,
              Json::parse(R"({"stage":"running","stepKind":"worldBackup","step":3,"total":5,)"
                          R"("label":"Backing up the world","world":"Home","percent":0.0,)"
                          R"("canCancel":true})"));
}

// Here 0 of 0 counts as complete and is sent as 100, unlike the backup and restore callbacks,
// which send 0. A step and total of 0 are both raised to 1, so the page does not get "step 0 of
// 0".
TEST_F(ProgressReporters, LaunchWithAnEmptyWorldOrStepZeroStillMakesSense) {
    const auto report = report_launch_progress(
        app, LaunchStepSnapshot{"Copy", std::nullopt, 0, 0, LaunchStep::WorldBackup});
    report(0, 0);
    // This has to stop the test when nothing was sent, because front() on an empty list is
    // undefined.
    ASSERT_EQ(sink->events().size(), 1u);
    const Json payload = sink->events().front().payload;
    EXPECT_EQ(payload["percent"], 100.0);
    EXPECT_EQ(payload["step"], 1);
    EXPECT_EQ(payload["total"], 1);
    EXPECT_TRUE(payload["world"].is_null());
}

}  // namespace
}  // namespace tovrin::app::testing
