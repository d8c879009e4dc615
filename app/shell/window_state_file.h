// The window-state file (".window-state.json" in the application's configuration folder): each
// window's size, position, maximised, visible, decoration and fullscreen state, by label, so the
// next start opens the window as it was left.
//
//     {"main":{"width":1280,"height":800,"x":60,"y":40,"maximized":false,"visible":true,
//              "decorated":true,"fullscreen":false}}
//
// Size and position are those of the window when it was last neither maximised nor fullscreen,
// so leaving those states returns to them. Reading is forgiving: a missing or damaged file, or a
// window with members missing or of the wrong type, restores nothing of what is missing (a start
// never fails on it). Writing replaces the file atomically. Pure apart from `load`/`save`, which
// block on the file; no locks (the main thread is the only user).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::shell {

struct WindowState {
    std::optional<int> width, height;  // logical pixels
    std::optional<int> x, y;           // position of the frame on the screen
    bool maximized = false;
    bool visible = true;
    bool decorated = true;
    bool fullscreen = false;
};

using WindowStates = std::map<std::string, WindowState, std::less<>>;

WindowStates parse_window_states(std::string_view text);
std::string window_states_json(const WindowStates& states);

// Whatever the file at `path` holds; empty when it is missing or cannot be read.
WindowStates load_window_states(const std::filesystem::path& path);
Status save_window_states(const std::filesystem::path& path, const WindowStates& states);

}  // namespace tovrin::shell
