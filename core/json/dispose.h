// Releasing JSON trees without allocating. Destroying a non-empty array or object allocates a
// list of all its children first (nlohmann's iterative destructor); that can fail when memory runs
// out, and a failure in a destructor ends the process. Trees that hold input of any size are
// therefore released through dispose, also while an exception unwinds (DisposedTree).
//
// Pure functions over their argument; any thread, one tree per thread at a time.
#pragma once

#include "core/json/json.h"

namespace tovrin::json {

// Empties `value` without allocating and leaves it null. The tree is taken apart from its last
// leaves up, with a fixed list of open containers on the stack; below max_nesting_depth (deeper
// than the readers make) each leaf is looked for anew, slower but still without allocating or
// recursing.
void dispose(Json& value) noexcept;

// Disposes of the tree it watches when it goes, on every path (unwinding included).
class DisposedTree {
public:
    explicit DisposedTree(Json& tree) : tree_(tree) {}
    ~DisposedTree() { dispose(tree_); }
    DisposedTree(const DisposedTree&) = delete;
    DisposedTree& operator=(const DisposedTree&) = delete;

private:
    Json& tree_;
};

}  // namespace tovrin::json
