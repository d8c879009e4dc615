#include "app/shell/window_fit.h"

#include <gtest/gtest.h>

namespace tovrin::shell {
namespace {

constexpr ScreenArea screen{0, 0, 1280, 1024};
constexpr int min_width = 720, min_height = 560;

TEST(WindowFitTest, ASizeThatFitsStaysAsSaved) {
    const WindowBox fitted = fit_on_screen({1000, 700, 60, 40}, screen, min_width, min_height);
    EXPECT_EQ(fitted.width, 1000);
    EXPECT_EQ(fitted.height, 700);
    EXPECT_EQ(fitted.x, 60);
    EXPECT_EQ(fitted.y, 40);
}

TEST(WindowFitTest, ALargerSizeShrinksToTheScreenAndMovesInsideIt) {
    const struct {
        WindowBox saved;
        ScreenArea area;
        WindowBox want;
    } cases[] = {
        // Saved on a bigger screen: as large as this one, moved back to its corner.
        {{2560, 1440, 60, 40}, screen, {1280, 1024, 0, 0}},
        // Only too tall: the width and the x stay.
        {{1000, 1400, 100, 300}, screen, {1000, 1024, 100, 0}},
        // A second screen to the right with a panel on top: the window keeps to its work area.
        {{2560, 1440, 1300, 0}, {1280, 32, 1920, 1048}, {1920, 1048, 1280, 32}},
        // A window hanging over the right edge is moved in, not shrunk.
        {{1000, 700, 900, 40}, screen, {1000, 700, 280, 40}},
        // Without a saved position only the size is fitted.
        {{3000, 3000, std::nullopt, std::nullopt}, screen, {1280, 1024, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        const WindowBox fitted = fit_on_screen(c.saved, c.area, min_width, min_height);
        EXPECT_EQ(fitted.width, c.want.width) << c.saved.width;
        EXPECT_EQ(fitted.height, c.want.height) << c.saved.height;
        EXPECT_EQ(fitted.x, c.want.x) << c.saved.width;
        EXPECT_EQ(fitted.y, c.want.y) << c.saved.height;
    }
}

TEST(WindowFitTest, TheMinimumWinsOverAScreenSmallerThanIt) {
    const WindowBox fitted = fit_on_screen({1280, 800, 10, 10}, {0, 0, 640, 480}, min_width, min_height);
    EXPECT_EQ(fitted.width, min_width);
    EXPECT_EQ(fitted.height, min_height);
    EXPECT_EQ(fitted.x, 0);
    EXPECT_EQ(fitted.y, 0);
}

}  // namespace
}  // namespace tovrin::shell
