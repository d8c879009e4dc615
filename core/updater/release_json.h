// Reading the release feed's JSON: the release list and a release's "latest.json".
//
// Both readers are strict about the members they use — a required member missing, a member of the
// wrong type, or one of them given twice in one record makes the whole text unreadable — and ignore
// every other member. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "core/updater/release_records.h"

namespace tovrin::updater {

// A JSON array of releases; the failure text describes the first problem.
Result<std::vector<GhRelease>, std::string> parse_release_list(std::string_view body);

// A manifest object; nothing when the text is not one. A platform key given twice keeps its later
// entry.
std::optional<Manifest> parse_manifest(std::string_view body);

}  // namespace tovrin::updater
