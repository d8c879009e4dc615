#include "app/shell/window_fit.h"

#include <algorithm>

namespace tovrin::shell {

namespace {

// The size along one axis: the saved one, held between the minimum and the room on the screen.
int fitted_length(int saved, int minimum, int room) {
    return std::max(std::min(saved, room), minimum);
}

// The start along one axis, moved so that [start, start + length) lies in the area where it can.
int fitted_start(int start, int length, int area_start, int area_length) {
    const int last = area_start + area_length - length;
    return std::max(std::min(start, last), area_start);
}

}  // namespace

WindowBox fit_on_screen(const WindowBox& saved, const ScreenArea& area, int min_width,
                        int min_height) {
    WindowBox fitted;
    fitted.width = fitted_length(saved.width, min_width, area.width);
    fitted.height = fitted_length(saved.height, min_height, area.height);
    if (saved.x && saved.y) {
        fitted.x = fitted_start(*saved.x, fitted.width, area.x, area.width);
        fitted.y = fitted_start(*saved.y, fitted.height, area.y, area.height);
    }
    return fitted;
}

}  // namespace tovrin::shell
