// The frames' hand-over choice: set while the page and its window start only, and never over the
// player's own setting.
#include "app/shell/frame_handover.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tovrin::shell {
namespace {

constexpr const char* dmabuf_switch = "WEBKIT_DISABLE_DMABUF_RENDERER";

std::optional<std::string> current_value() {
    const char* value = std::getenv(dmabuf_switch);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(FrameHandover, SetWhileThePageStartsAndGoneAfterIt) {
    const std::optional<std::string> players_setting = current_value();
    struct Case {
        std::optional<std::string> before;
        std::optional<std::string> during;
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {std::nullopt, "1", std::nullopt},
        {"0", "0", "0"},  // the player's own choice, either way, is theirs
        {"1", "1", "1"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        if (c.before) {
            ::setenv(dmabuf_switch, c.before->c_str(), 1);
        } else {
            ::unsetenv(dmabuf_switch);
        }
        choose_bitmap_frames();
        EXPECT_EQ(current_value(), c.during) << c.before.value_or("(unset)");
        end_frame_choice();
        EXPECT_EQ(current_value(), c.after) << c.before.value_or("(unset)");
        end_frame_choice();  // a second end changes nothing
        EXPECT_EQ(current_value(), c.after) << c.before.value_or("(unset)");
    }
    if (players_setting) {
        ::setenv(dmabuf_switch, players_setting->c_str(), 1);
    } else {
        ::unsetenv(dmabuf_switch);
    }
}

}  // namespace
}  // namespace tovrin::shell
