// The fake cloud's database: one JSON tree per project root, with the realtime database's path
// semantics (null deletes, empty objects vanish, ".sv" timestamps) and the access rules of
// fake_cloud_rules.md. Not thread-safe: the server holds one lock around every use.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tovrin::devtool {

using Json = nlohmann::ordered_json;
using Path = std::vector<std::string>;

// "/a/b/" → {"a", "b"}.
Path split_path(const std::string& text);

class FakeTree {
public:
    const Json& root() const { return root_; }
    void set_root(Json value);

    // The value at `path`; null when absent.
    Json get(const Path& path) const;
    // Sets (null: deletes) the value at `path`, resolving ".sv" placeholders to `now_ms`.
    void set(const Path& path, Json value, double now_ms);

    // Whether `uid` (empty: not signed in) may read `path`, or write `value` there.
    bool may_read(const Path& path, const std::string& uid) const;
    bool may_write(const Path& path, const Json& value, const std::string& uid) const;

private:
    Json root_ = nullptr;
};

}  // namespace tovrin::devtool
