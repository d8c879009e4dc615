// The second stage of every summary the Modlists page gets: each stored list compared with the
// installed mods (`active`: loading it would change nothing; `downloadsNeeded`: mods neither
// installed nor in the mod library), and each followed list with the community listing (a newer
// revision, or a source that is gone). Also the counts of where a plan's releases come from,
// shared with the preview.
//
// Reads the installed mods through mods_snapshot (the cache's read lock, only while copying),
// the stored list files without locks (each read once, for both stages), and the mod library's
// folders. Blocking; never fails: a list that cannot be loaded keeps the first stage's values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.h"
#include "core/modlists/apply/apply_plan.h"
#include "core/modlists/store/modlist_summary.h"
#include "core/mods/installed_mod.h"
#include "core/result.h"

namespace tovrin::app {

// Every stored list's summary (list_stored_lists), completed while each list is read.
std::vector<modlists::ModlistSummary> completed_summaries(AppState& state);

// The stored list's summary (stored_list_summary) completed as above: the reply of the commands
// that change one list.
Result<modlists::ModlistSummary> completed_summary(AppState& state,
                                                   const std::filesystem::path& manager_folder,
                                                   std::string_view id);

// The installed mods that are active or whose trimmed, ASCII-lower-cased id is one of
// `lower_ids`, in their order.
std::vector<mods::InstalledMod> find_listed_record(const std::vector<mods::InstalledMod>& installed,
                                                   const std::vector<std::string>& lower_ids);

struct ReleaseSources {
    std::uint32_t from_library = 0;
    std::uint32_t to_download = 0;
};

// The plan's installs and version changes, counted by whether the library holds their release.
// An install without a version always needs the Mod DB; without a library, everything does.
ReleaseSources count_release_sources(const modlists::ApplyPlan& plan,
                                     const std::optional<std::filesystem::path>& library);

}  // namespace tovrin::app
