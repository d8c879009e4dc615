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
        prune(it.value());
        if (it->is_null() || (it->is_object() && it->empty()))
            it = value.erase(it);
        else
            ++it;
    }
}

bool holds_uid(const FakeTree& tree, const Path& path, const std::string& uid) {
    const Json value = tree.get(path);
    return value.is_string() && value.get<std::string>() == uid;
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
    const Json* node = &root_;
    for (const auto& part : path) {
        if (!node->is_object()) return nullptr;
        const auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return *node;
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
        if (!(*node)[path[i]].is_object()) (*node)[path[i]] = Json::object();
        node = &(*node)[path[i]];
    }
    (*node)[path.back()] = std::move(value);
    prune(root_);
    if (root_.is_object() && root_.empty()) root_ = nullptr;
}

bool FakeTree::may_read(const Path& path, const std::string& uid) const {
    if (!path.empty() && (path[0] == "registry" || path[0] == "registrySummaries" ||
                          path[0] == "modlistSubscriptions" || path[0] == "compatVotes"))
        return true;
    return !uid.empty();
}

bool FakeTree::may_write(const Path& path, const Json& value, const std::string& uid) const {
    if (uid.empty() || path.size() < 2) return false;
    const auto& top = path[0];
    const auto& key = path[1];
    if (top == "owners") {
        return path.size() == 2 && get(path).is_null() && value.is_string() &&
               value.get<std::string>() == uid;
    }
    if (top == "users") return holds_uid(*this, {"owners", key}, uid);
    if (top == "registry" || top == "registrySummaries" || top == "registryOwners") {
        const Json owner = get({"registryOwners", key});
        if (!owner.is_null() && !(owner.is_string() && owner.get<std::string>() == uid))
            return false;
        if (top == "registryOwners" && path.size() == 2)
            return value.is_null() || (value.is_string() && value.get<std::string>() == uid);
        return top != "registryOwners";
    }
    if (top == "modlistSubscriptions" || top == "modlistSubscriptionNotices") {
        if (path.size() == 2) return holds_uid(*this, {"registryOwners", key}, uid);
        return path.size() == 3 && path[2] == uid;
    }
    if (top == "compatVotes")
        return path.size() == 5 && path[3] == "users" && path[4] == uid;
    return false;
}

}  // namespace tovrin::devtool
