// The frames' hand-over choice: set for the manager unless the player made it, and kept out of
// the programs the manager opens files and links with.
#include "app/shell/frame_handover.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tovrin::shell {
namespace {

constexpr const char* dmabuf_switch = "WEBKIT_DISABLE_DMABUF_RENDERER";

std::optional<std::string> as_value(const char* value) {
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The variable's value in the environment `context` launches with.
std::optional<std::string> launched_value(GAppLaunchContext* context) {
    gchar** environment = g_app_launch_context_get_environment(context);
    const auto value = as_value(g_environ_getenv(environment, dmabuf_switch));
    g_strfreev(environment);
    return value;
}

TEST(FrameHandover, SetForTheManagerAndKeptOutOfWhatItOpens) {
    const std::optional<std::string> players_setting = as_value(std::getenv(dmabuf_switch));
    struct Case {
        std::optional<std::string> before;
        std::optional<std::string> own;       // the manager's value after the choice
        std::optional<std::string> launched;  // what an opened program gets
    };
    const Case cases[] = {
        {std::nullopt, "1", std::nullopt},
        {"0", "0", "0"},  // the player's own choice, either way, is theirs
        {"1", "1", "1"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.value_or("(unset)"));
        if (c.before) {
            ::setenv(dmabuf_switch, c.before->c_str(), 1);
        } else {
            ::unsetenv(dmabuf_switch);
        }
        choose_bitmap_frames();
        EXPECT_EQ(as_value(std::getenv(dmabuf_switch)), c.own);
        GAppLaunchContext* context = g_app_launch_context_new();
        keep_frame_choice_out_of(context);
        EXPECT_EQ(launched_value(context), c.launched);
        g_object_unref(context);
        EXPECT_EQ(as_value(std::getenv(dmabuf_switch)), c.own);  // the manager keeps it
    }
    if (players_setting) {
        ::setenv(dmabuf_switch, players_setting->c_str(), 1);
    } else {
        ::unsetenv(dmabuf_switch);
    }
}

}  // namespace
}  // namespace tovrin::shell
