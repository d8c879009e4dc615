/*
 * Builds JSON trees of chosen depth and width and checks that dispose(), called directly or
 * through a DisposedTree going out of scope, leaves null behind.
 */
#include "core/json/dispose.h"

#include <gtest/gtest.h>

namespace tovrin::json {
namespace {

// A chain of arrays `depth` deep whose innermost holds an object with `leaves` members.
Json nested(std::size_t depth, std::size_t leaves) {
    Json inner = Json::object();
    for (std::size_t i = 0; i < leaves; ++i) inner["k" + std::to_string(i)] = Json::array({i, "x"});
    // Each pass wraps the tree so far in a new outer array beside its index; depth 0 returns the
    // bare object.
    for (std::size_t i = 0; i < depth; ++i) inner = Json::array({std::move(inner), i});
    return inner;
}

TEST(Dispose, TakesApartWideTreesAndTreesDeeperThanTheReadersMake) {
    for (const std::size_t depth : {std::size_t{0}, std::size_t{3}, max_nesting_depth,
                                    max_nesting_depth + 1, 3 * max_nesting_depth}) {
        Json tree = nested(depth, 50);
        dispose(tree);
        EXPECT_TRUE(tree.is_null()) << depth;
    }
    Json scalar = "text";
    dispose(scalar);
    EXPECT_TRUE(scalar.is_null());

    // The inner scope ends the guard's life before the check, since its destructor does the work.
    Json watched = nested(2, 2);
    { const DisposedTree disposed(watched); }
    EXPECT_TRUE(watched.is_null());
}

}  // namespace
}  // namespace tovrin::json
