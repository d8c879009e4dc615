// The fake cloud's database: one JSON tree per project root, with the realtime database's path
// semantics (null deletes, empty objects vanish, ".sv" timestamps). Its access rules are
// DatabaseRules'. Not thread-safe: the server holds one lock around every use.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tovrin::devtool {

// Children in key order, as the service keeps them; an ordered_json would take time quadratic in
// a collection's size to read a large tree.
using Json = nlohmann::json;
using Path = std::vector<std::string>;

// "/a/b/" → {"a", "b"}.
Path split_path(const std::string& text);

class FakeTree {
public:
    const Json& root() const { return root_; }
    void set_root(Json value);

    // The value at `path`; null when absent.
    Json get(const Path& path) const;
    // The value at `path` in place, or none when absent; valid until the tree changes.
    const Json* find(const Path& path) const;
    // Sets (null: deletes) the value at `path`, resolving ".sv" placeholders to `now_ms`.
    void set(const Path& path, Json value, double now_ms);

private:
    Json root_ = nullptr;
};

}  // namespace tovrin::devtool
