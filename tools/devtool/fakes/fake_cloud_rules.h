// The access rules of the fake cloud's databases: the rules file a deployment of the community
// store gives its Firebase Realtime Database (database.rules.json beside this file), read and
// evaluated as the service does, for the part of the rules language that file uses:
//   - ".read" and ".write" cascade: access is granted when the rule of the path or of any node
//     above it grants it; ".validate" must hold at every node of the new value (never for a
//     deleted one) and above it; "$name" keys match any key and bind it;
//   - expressions: literals (texts, numbers, true, false, null, /regex/ and ['a', …]), auth
//     (null when signed out, else {uid}), now, root, data, newData and the "$" variables; the
//     snapshot methods child, parent, val, exists, hasChild, hasChildren, isString, isNumber and
//     isBoolean; a text's length and matches, beginsWith, endsWith and contains; the operators
//     ! - * / % + < <= > >= == === != !== && || ?: with the service's types (+ joins texts).
// An empty object or list reads as absent, since the service never stores one. An expression
// that fails (a wrong type, a missing value) counts as false, as the service does.
// A rule or expression the evaluator can't read fails the load, naming it.
//
// Immutable after load; evaluation is pure and safe from any thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/devtool/fakes/fake_cloud_tree.h"

namespace tovrin::devtool {

class DatabaseRules {
public:
    // Throws std::runtime_error naming the rule or expression it can't read.
    static DatabaseRules parse(const std::string& text);

    // Whether `uid` (empty: signed out) may read `path` of `root`.
    bool may_read(const Json& root, const Path& path, const std::string& uid, double now_ms) const;

    // Whether the writes of one request, which turn `before` into `after` together, all pass.
    bool may_write(const Json& before, const Json& after, const std::vector<Path>& paths,
                   const std::string& uid, double now_ms) const;

    struct Node;

private:
    std::shared_ptr<const Node> top_;
};

}  // namespace tovrin::devtool
