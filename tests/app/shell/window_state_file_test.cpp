/*
 * Checks the saved window states as text and as a file. States are kept by window label, written
 * as JSON in a fixed order and read back field by field, so damage costs only the fields or
 * windows it touches.
 */
#include "app/shell/window_state_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovrin::shell {
namespace {

TEST(WindowStateFileTest, RoundTripsEveryWindowByLabel) {
    WindowStates states;
    // The values stand for width, height, x, y, maximized, visible, decorated and fullscreen; the
    // negative y shows that a position may lie above the origin.
    states["main"] = {900, 650, 60, -40, true, true, false, false};
    states["other"] = {};
    const WindowStates back = parse_window_states(window_states_json(states));
    ASSERT_EQ(back.size(), 2u);
    const WindowState& main = back.at("main");
    EXPECT_EQ(main.width, 900);
    EXPECT_EQ(main.height, 650);
    EXPECT_EQ(main.x, 60);
    EXPECT_EQ(main.y, -40);
    EXPECT_TRUE(main.maximized);
    EXPECT_TRUE(main.visible);
    EXPECT_FALSE(main.decorated);
    EXPECT_FALSE(main.fullscreen);
    EXPECT_FALSE(back.at("other").width);  // an unknown size stays unknown
}

TEST(WindowStateFileTest, DamagedContentRestoresOnlyWhatIsSound) {
    EXPECT_TRUE(parse_window_states("").empty());
    EXPECT_TRUE(parse_window_states("{\"main\":").empty());
    EXPECT_TRUE(parse_window_states("[1,2]").empty());
    // A text width, a fractional x, a y beyond a 32-bit int and a numeric maximized are each
    // dropped, while height 700 survives. Visible and decorated are missing and default to true.
    // The entry "broken" is not an object, so it gives no window at all.
    const WindowStates states = parse_window_states(
        R"({"main":{"width":"wide","height":700,"x":1.5,"y":99999999999,"maximized":1,)"
        R"("fullscreen":true},"broken":7})");
    ASSERT_EQ(states.size(), 1u);
    const WindowState& main = states.at("main");
    EXPECT_FALSE(main.width);
    EXPECT_EQ(main.height, 700);
    EXPECT_FALSE(main.x);
    EXPECT_FALSE(main.y);
    EXPECT_FALSE(main.maximized);
    EXPECT_TRUE(main.fullscreen);
    EXPECT_TRUE(main.visible);
    EXPECT_TRUE(main.decorated);
}

TEST(WindowStateFileTest, SavesIntoAFolderItCreates) {
    tovrin::testing::TempDir dir;
    const auto path = dir / "config" / "com.kelpwood.tovrin" / ".window-state.json";
    // A missing file, even in a missing folder, reads as no saved windows.
    EXPECT_TRUE(load_window_states(path).empty());
    WindowStates states;
    states["main"] = {1280, 800, 0, 0, false, true, true, false};
    ASSERT_TRUE(save_window_states(path, states).ok());
    // The exact text is compared, so renaming or reordering a field fails here.
    EXPECT_EQ(tovrin::testing::read_file(path),
              R"({"main":{"width":1280,"height":800,"x":0,"y":0,"maximized":false,)"
              R"("visible":true,"decorated":true,"fullscreen":false}})");
    EXPECT_EQ(load_window_states(path).at("main").width, 1280);
}

}  // namespace
}  // namespace tovrin::shell
