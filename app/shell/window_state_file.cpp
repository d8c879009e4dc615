/*
 * Turns window states into JSON text and back, and moves that text to and from disk. Reading takes
 * each member on its own, so one bad value costs only that member, while writing renders the whole
 * map and replaces the file. A caller that changes one window therefore loads the map, sets its
 * own entry and saves everything, or the other labels are lost.
 */
#include "app/shell/window_state_file.h"

#include <nlohmann/json.hpp>

#include "core/fsutil.h"

namespace tovrin::shell {

namespace {

using Json = nlohmann::ordered_json;

// Gives none unless the member is a JSON integer in range: 1280 is taken, while 1280.0, "1280" and
// 1000001 are not. The bound also keeps later sums such as x + width well inside int.
std::optional<int> int_member(const Json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<long long>();
    if (value < -1'000'000 || value > 1'000'000) return std::nullopt;
    return static_cast<int>(value);
}

bool bool_member(const Json& object, const char* name, bool fallback) {
    const auto it = object.find(name);
    return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace

WindowStates parse_window_states(std::string_view text) {
    WindowStates states;
    // With exceptions turned off, damaged text yields a discarded value; that is not an object, so
    // the check below returns an empty map.
    const Json root = Json::parse(text, nullptr, false);
    if (!root.is_object()) return states;
    for (const auto& [label, object] : root.items()) {
        if (!object.is_object()) continue;
        WindowState state;
        state.width = int_member(object, "width");
        state.height = int_member(object, "height");
        state.x = int_member(object, "x");
        state.y = int_member(object, "y");
        state.maximized = bool_member(object, "maximized", false);
        state.visible = bool_member(object, "visible", true);
        state.decorated = bool_member(object, "decorated", true);
        state.fullscreen = bool_member(object, "fullscreen", false);
        states.emplace(label, state);
    }
    return states;
}

std::string window_states_json(const WindowStates& states) {
    Json root = Json::object();
    for (const auto& [label, state] : states) {
        Json object = Json::object();
        // An unset value is left out, and int_member reads the absence back as none.
        if (state.width) object["width"] = *state.width;
        if (state.height) object["height"] = *state.height;
        if (state.x) object["x"] = *state.x;
        if (state.y) object["y"] = *state.y;
        object["maximized"] = state.maximized;
        object["visible"] = state.visible;
        object["decorated"] = state.decorated;
        object["fullscreen"] = state.fullscreen;
        root[label] = std::move(object);
    }
    // The replace handler writes a substitute character for invalid UTF-8 in a label, where the
    // default handler would throw.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

WindowStates load_window_states(const std::filesystem::path& path) {
    auto text = read_text_file(path);
    if (!text) return {};
    return parse_window_states(*text);
}

Status save_window_states(const std::filesystem::path& path, const WindowStates& states) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return atomic_write(path, window_states_json(states));
}

}  // namespace tovrin::shell
