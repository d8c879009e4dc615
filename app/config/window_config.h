// The configuration of the application's one window. Every setting not named here keeps the
// shell's default: created at start-up, visible and focused, resizable, with the system frame,
// placed by the system on the first start (the window-state service restores it afterwards), no
// maximum size, not fullscreen, following the system theme, scripts on, the web view's zoom keys
// off. Constants; any thread.
#pragma once

#include <string_view>

namespace tovrin::app {

struct WindowConfig {
    std::string_view label = "main";
    std::string_view url = "index.html";  // the entry page of the embedded front end
    std::string_view title = "Tovrin";
    int width = 1280;  // logical pixels
    int height = 800;
    int min_width = 720;
    int min_height = 600;
    bool resizable = true;
    bool decorations = true;
    bool drag_drop_enabled = true;  // dropped files reach the page as drag-and-drop events
};

}  // namespace tovrin::app
