/*
 * Keeps one JSON tree and applies writes to it. A write goes through set(), which turns timestamp
 * placeholders into numbers, creates the objects on the way, stores the value and prunes the tree.
 * Reads go through find(), which lends a pointer into the tree, or get(), which copies what find()
 * gives.
 */
#include "tools/devtool/fakes/fake_cloud_tree.h"

namespace tovrin::devtool {

namespace {

void resolve_server_values(Json& value, double now_ms) {
    if (value.is_object()) {
        if (value.size() == 1 && value.contains(".sv") && value[".sv"] == "timestamp") {
            value = static_cast<std::int64_t>(now_ms);
            return;
        }
        for (auto& [key, child] : value.items()) resolve_server_values(child, now_ms);
    } else if (value.is_array()) {
        for (auto& child : value) resolve_server_values(child, now_ms);
    }
}

// Removes nulls and empty objects below `value`, as the database never stores them.
void prune(Json& value) {
    if (!value.is_object()) return;
    for (auto it = value.begin(); it != value.end();) {
        // Children go first, so `{a: {b: null}}` empties `a` before the check that erases it.
        prune(it.value());
        if (it->is_null() || (it->is_object() && it->empty()))
            it = value.erase(it);
        else
            ++it;
    }
}

}  // namespace

Path split_path(const std::string& text) {
    Path out;
    std::string current;
    for (const char c : text) {
        if (c == '/') {
            if (!current.empty()) out.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

void FakeTree::set_root(Json value) {
    root_ = std::move(value);
    prune(root_);
}

Json FakeTree::get(const Path& path) const {
    const Json* node = find(path);
    return node == nullptr ? Json(nullptr) : *node;
}

const Json* FakeTree::find(const Path& path) const {
    const Json* node = &root_;
    for (const auto& part : path) {
        if (!node->is_object()) return nullptr;
        const auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

void FakeTree::set(const Path& path, Json value, double now_ms) {
    resolve_server_values(value, now_ms);
    prune(value);
    if (path.empty()) {
        root_ = value.is_object() && value.empty() ? Json(nullptr) : std::move(value);
        return;
    }
    if (!root_.is_object()) root_ = Json::object();
    Json* node = &root_;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        // A number or text on the way is replaced: setting a/b where a is 5 drops the 5.
        if (!(*node)[path[i]].is_object()) (*node)[path[i]] = Json::object();
        node = &(*node)[path[i]];
    }
    (*node)[path.back()] = std::move(value);
    // A null just stored is removed here, along with parents it leaves empty: deleting a/b from
    // `{a: {b: 1}}` removes a too, and the root becomes null.
    prune(root_);
    if (root_.is_object() && root_.empty()) root_ = nullptr;
}

}  // namespace tovrin::devtool
