// What the Worlds page shows: one summary per world save with its record, its copies still on
// disk and, for every launch, the saved modlist it matches. Before it lists, the launch started
// without a world is attributed to the saves played after it. Nothing is cached between listings.
// Blocking file work on the calling thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/worlds/modlist_matching.h"
#include "core/worlds/world_types.h"

namespace tovrin::worlds {

// Adds the pending launch to every save modified after it whose record has no launch at or after
// its time; failures are logged as "Could not record a launch for {}: {}".
void attribute_pending_launch(const std::filesystem::path& records_dir,
                              const std::vector<std::filesystem::path>& saves);

// The summaries of `saves` (newest first, as list_world_saves gives them), attributing the
// pending launch first.
std::vector<WorldSummary> list_world_summaries(const std::filesystem::path& records_dir,
                                               const std::vector<std::filesystem::path>& saves,
                                               const MatchSource& source);

// One compact JSON array.
std::string write_world_summaries(const std::vector<WorldSummary>& summaries);

}  // namespace tovrin::worlds
