// The play-session prompt through `tovrin-devtool call`: a data folder with 120 long sessions in
// its client logs, an installed mod and a detected game.
#include <fmt/format.h>

#include "cloud_call_fixture.h"

namespace tovrin::app::testing {
namespace {

// Feeds client logs with one-hour sessions to the play-session commands and follows the prompt
// from its first check to its answer. Each later step builds on what the earlier calls stored in
// home, so their order matters.
std::string sessions_log(int first_day, int days) {
    std::string text;
    for (int d = first_day; d < first_day + days; ++d) {
        // Months are cut to 28 days so every date is valid: day 100 becomes 17.04.2024.
        const auto date = fmt::format("{:02}.{:02}.2024", d % 28 + 1, d / 28 + 1);
        text += date + " 10:00:00 [Notification] Received level finalize\n";
        text += date + " 11:00:00 [Notification] Exiting current game\n";
    }
    return text;
}

TEST_F(CloudCommands, PlaySessionsCountEachLongSessionOnce) {
    install_game();
    home.write(".config/VintagestoryData/Mods/alpha/modinfo.json",
               R"({"type":"code","modid":"Alpha","name":"Alpha Mod","version":"1.0.0"})");
    home.write(".config/VintagestoryData/Logs/client-main.log", sessions_log(0, 100));
    // Continues at day 100, so the archive repeats no session of the main log.
    home.write(".config/VintagestoryData/Logs/Archive/client-main-1.log", sessions_log(100, 20));

    const auto first = call("check_play_sessions");
    // Sessions already there at the first check don't count towards the prompt.
    EXPECT_EQ(first, Json::parse(R"({"due":false,"longSessions":0,"mods":[]})"));
    EXPECT_EQ(call("check_play_sessions"), first);

    home.write(".config/VintagestoryData/Logs/client-main-2.log", sessions_log(200, 6));
    const auto due = call("check_play_sessions");
    EXPECT_EQ(due["due"], true) << due;
    EXPECT_EQ(due["longSessions"], 5);
    ASSERT_EQ(due["mods"].size(), 1u);
    // The key joins the mod id in lower case, the mod version and the game version.
    EXPECT_EQ(due["mods"][0]["key"], "alpha|1.0.0|1.21.5");
    EXPECT_EQ(due["mods"][0]["name"], "Alpha Mod");
    EXPECT_EQ(due["mods"][0]["sessions"], 6);
    // Asking alone uses nothing up; only the answer below does.
    EXPECT_EQ(call("check_play_sessions"), due);

    EXPECT_TRUE(call("answer_play_sessions", {{"keys", {"alpha|1.0.0|1.21.5"}}, {"stop", false}}).is_null());
    EXPECT_EQ(call("check_play_sessions"), first);
    EXPECT_EQ(request_count(), 0u);
}

}  // namespace
}  // namespace tovrin::app::testing
