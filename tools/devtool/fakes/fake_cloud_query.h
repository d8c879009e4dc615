// The query parameters of a database read, as the realtime database's REST interface answers them:
//   shallow=true                       the children's keys, each with true (a text, number or
//                                      boolean child with its value); mixed with no other query
//   orderBy="$key"                     children in the database's key order: keys that read as
//                                      32-bit integers first, by value, then the others by their
//                                      bytes (the manager's own database_key_before)
//   startAt, startAfter, endAt         bounds on the key (JSON texts with "$key")
//   limitToFirst, limitToLast          the first or last N children of the range
// A query answers an object of the matching children (null when none match); orderBy is required
// by every other query parameter, and only "$key" is ordered by here (a child path or "$value"
// would need the service's indexes). Parameters it doesn't know are ignored, as the service does.
//
// Pure functions; any thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "tools/devtool/fakes/fake_cloud_tree.h"

namespace tovrin::devtool {

struct ReadQuery {
    bool shallow = false;
    bool ordered = false;  // orderBy="$key"
    std::optional<std::string> start_at;
    std::optional<std::string> start_after;
    std::optional<std::string> end_at;
    std::optional<std::size_t> limit_to_first;
    std::optional<std::size_t> limit_to_last;

    bool plain() const { return !shallow && !ordered; }
};

// The query of a request's parameters, or the service's error text for a 400 reply.
std::variant<ReadQuery, std::string> parse_read_query(
    const std::multimap<std::string, std::string>& params);

// What the query answers for `value` (the data at the read's path).
Json answer_query(const Json& value, const ReadQuery& query);

}  // namespace tovrin::devtool
