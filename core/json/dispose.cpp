// Taking a tree apart without allocating: only the last child of a container is ever removed, and
// a child is removed only when it is a scalar or an empty container, whose destruction frees and
// never allocates.

#include "core/json/dispose.h"

#include <array>
#include <cstddef>

namespace tovrin::json {

namespace {

bool has_children(const Json& value) {
    return (value.is_array() || value.is_object()) && !value.empty();
}

Json& last_child(Json& container) noexcept {
    if (container.is_array()) return container.get_ref<Json::array_t&>().back();
    return container.get_ref<Json::object_t&>().back().second;
}

void drop_last_child(Json& container) noexcept {
    if (container.is_array())
        container.get_ref<Json::array_t&>().pop_back();
    else
        container.get_ref<Json::object_t&>().pop_back();
}

// Removes the leaf at the end of the chain of last children below `top`, which has children.
void drop_deepest_last(Json& top) noexcept {
    Json* parent = &top;
    for (;;) {
        Json& child = last_child(*parent);
        if (!has_children(child)) {
            drop_last_child(*parent);
            return;
        }
        parent = &child;
    }
}

}  // namespace

void dispose(Json& value) noexcept {
    // The open containers from `value` down; a pointer stays valid while only the last child of
    // its parent is removed after it.
    std::array<Json*, max_nesting_depth + 1> open;
    std::size_t depth = 0;
    for (;;) {
        if (depth == 0) {
            if (!has_children(value)) break;
            open[depth++] = &value;
        }
        Json& container = *open[depth - 1];
        if (!has_children(container)) {
            // Emptied: its parent drops it next (the root stays and is reset below).
            --depth;
            if (depth > 0) drop_last_child(*open[depth - 1]);
            continue;
        }
        Json& child = last_child(container);
        if (!has_children(child)) {
            drop_last_child(container);
        } else if (depth < open.size()) {
            open[depth++] = &child;
        } else {
            // Deeper than any reader makes: below here each leaf is looked for from this child
            // down (slower, but still without allocating).
            drop_deepest_last(child);
        }
    }
    value = nullptr;
}

}  // namespace tovrin::json
