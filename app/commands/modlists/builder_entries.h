// The builder's two rules: the version offered for each mod (the newest release compatible with
// the target game version, else the newest release, else none), and the builder's entries turned
// into a list's entries (blank ids skipped, the first entry of an id kept with its own version,
// entries without one taking the offered version). Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/commands/modlists/builder_types.h"
#include "core/environment/detected_environment.h"
#include "core/moddb/lookup.h"
#include "core/modlists/format/modlist.h"

namespace tovrin::app {

// One offer per id, in order, the id as asked; `records` keyed by ASCII-lower-cased id.
std::vector<BuilderVersion> builder_version_entries(const std::vector<std::string>& mod_ids,
                                                    const moddb::RecordMap& records,
                                                    const DetectedEnvironment& environment,
                                                    std::string_view base_address);

std::vector<modlists::ModlistMod> built_modlist_entries(const std::vector<BuiltModlistMod>& mods,
                                                        const std::vector<BuilderVersion>& offers);

}  // namespace tovrin::app
