// The environment summary's text, and that a summary is logged only when it differs from the
// last one logged.
#include "app/state/environment_summary.h"

#include <string>

#include <gtest/gtest.h>

#include "app/bridge/bridge_test_support.h"

namespace tovrin::app::testing {
namespace {

// Sets only the manager folder and leaves all else at its default. Its flag is false, yet the
// expected texts below show no "(missing)" after it: the manager folder is not marked that way.
DetectedEnvironment environment_without_game() {
    DetectedEnvironment environment;
    environment.manager_dir =
        DetectedPath{"/home/p/.local/share/tovrin", PathSource::Default, false};
    return environment;
}

TEST(EnvironmentSummary, ShowsEveryPartInOrder) {
    DetectedEnvironment environment = environment_without_game();
    environment.settings.active_profile = "Modded";
    environment.settings.offline_mode = true;
    environment.settings.auto_data_backups = true;
    // The blanks and the tab around the path are trimmed, so the summary shows just /games/vs.sh.
    environment.settings.custom_shortcut_path = "  /games/vs.sh \t";
    environment.game_dir = DetectedPath{"/games/vs", PathSource::UserSetting, true};
    environment.game_executable = "/games/vs/Vintagestory";
    environment.game_version = "1.21.6";
    // The false flag is what adds "(missing)" after the path.
    environment.data_dir = DetectedPath{"/data", PathSource::Default, false};
    // Warnings follow the summary line in their given order, each on a line of its own with a
    // two-space indent, all within one message.
    environment.warnings = {"first", "second"};
    EXPECT_EQ(environment_summary_text(environment),
              "Environment: profile 'Modded', game folder /games/vs, game executable "
              "/games/vs/Vintagestory, game version 1.21.6, data folder /data (missing), manager "
              "folder /home/p/.local/share/tovrin, launch shortcut /games/vs.sh, offline mode on, "
              "close after launch off, backups before launch on\n  warning: first\n  warning: "
              "second");
}

TEST(EnvironmentSummary, UnknownPartsAndABlankShortcut) {
    DetectedEnvironment environment = environment_without_game();
    // Trimming leaves nothing, so the launch shortcut part is dropped: the text goes from the
    // manager folder straight to offline mode.
    environment.settings.custom_shortcut_path = "   ";
    // Together with the test above, each of the three switches is seen both on and off.
    environment.settings.close_after_launch = true;
    EXPECT_EQ(environment_summary_text(environment),
              "Environment: profile 'Default', game folder not found, game executable not found, "
              "game version unknown, data folder not found, manager folder "
              "/home/p/.local/share/tovrin, offline mode off, close after launch on, backups "
              "before launch off");
}

TEST(EnvironmentSummary, ARepeatedSummaryIsLoggedOnce) {
    LogCapture log;
    DetectedEnvironment environment = environment_without_game();
    // The logging call takes nothing but the environment, so the last logged text is remembered
    // outside this test. A path used only here keeps the first call from matching a summary logged
    // by another test.
    environment.manager_dir.path = "/summary-test/a";
    log_environment_summary(environment);
    log_environment_summary(environment);
    environment.manager_dir.path = "/summary-test/b";
    log_environment_summary(environment);
    // Only the last logged text counts, not all earlier ones. The calls go a, a, b, a and log a,
    // b, a, which makes three; a memory of every text would give two.
    environment.manager_dir.path = "/summary-test/a";
    log_environment_summary(environment);
    std::size_t logged = 0;
    for (const auto& message : log.messages()) logged += message.starts_with("Environment: ");
    EXPECT_EQ(logged, 3u);
}

}  // namespace
}  // namespace tovrin::app::testing
