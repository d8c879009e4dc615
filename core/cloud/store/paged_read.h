// Reading a public collection of the store in pages ordered by key, so that no reply grows with
// the collection: each page asks for at most `records` children after the last key of the page
// before, and its reply may hold at most `bytes`. A page over that is asked for again with half
// the children, down to one; a single child over the cap is left out (its key found with one
// shallow read of the collection) and the reading goes on after it. The page size grows back as
// pages succeed.
//
// The service answers a page as an object in no set order; the caller's `take` reads each page's
// body and gives back the keys it held, whose greatest (in the database's key order) is where the
// next page starts. Blocking; any thread; no state.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cloud/store/cloud_store.h"

namespace tovrin::cloud {

struct PageLimits {
    std::size_t records = 1000;
    std::size_t bytes = std::size_t{8} << 20;
    std::size_t keys_bytes = std::size_t{32} << 20;  // the cap of the shallow read of all keys
    std::string_view context;                        // the status check's context phrase
    // The error of a reply status other than 404; check_status with `context` when unset.
    std::function<std::optional<CloudError>(const CloudReply&)> check_status;
};

// The keys of one page's body, or the error that ends the read.
using PageTaker = std::function<Result<std::vector<std::string>, CloudError>(std::string body)>;

// False when the collection is absent (404 on the first page); true when it was read to its end.
Result<bool, CloudError> read_in_pages(const CloudStore& store, const std::string& segment,
                                       const PageLimits& limits, const PageTaker& take);

}  // namespace tovrin::cloud
