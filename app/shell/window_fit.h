// Fitting a restored window onto the screen it opens on: a saved size never exceeds the screen's
// work area (the part panels and docks leave free), never goes below the window's minimum, and a
// saved position is moved just far enough that the window lies inside that area. Pure; any thread.
#pragma once

#include <optional>

namespace tovrin::shell {

struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowBox {
    int width = 0, height = 0;
    std::optional<int> x, y;  // none: the window manager places the window
};

// `saved` fitted into `area`. When the area is smaller than the minimum, the minimum wins (the
// window can't be smaller) and the window starts at the area's corner.
WindowBox fit_on_screen(const WindowBox& saved, const ScreenArea& area, int min_width,
                        int min_height);

}  // namespace tovrin::shell
