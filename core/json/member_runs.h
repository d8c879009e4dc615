// Cuts the text of a JSON object into runs of whole members, so that a long document can be read
// on several threads: each run, put between braces, is an object of its own, and the runs joined
// by commas inside braces give the document back.
//
// Only the structure is looked at (strings are skipped, brackets counted), not the values: a run
// can still fail to read, and a text this cuts is not known to be valid JSON. Read each run
// strictly and treat any failure as "read the whole text instead", which also gives the exact
// error. Pure function; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tovrin::json {

// Runs of about `run_bytes` each (a member is never split), views into `text`. None when the text
// is not one object between JSON white space, when it has no member, when a run would be empty (a
// stray comma) or when its strings or brackets don't close.
std::optional<std::vector<std::string_view>> object_member_runs(std::string_view text,
                                                                std::size_t run_bytes);

}  // namespace tovrin::json
