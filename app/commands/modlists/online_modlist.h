// Reading a public modlist of the community store by its registry id, for the modlist sources.
//
// The community store is not read in this build yet: until its client fills this in, every read
// fails with online_modlists_unavailable_text and nothing is changed. Any thread; takes no lock.
#pragma once

#include <string>
#include <string_view>

#include "app/state/app_state.h"
#include "core/modlists/format/modlist.h"
#include "core/result.h"

namespace tovrin::app {

inline constexpr std::string_view online_modlists_unavailable_text =
    "Online modlists can't be loaded in this version yet.";

Result<modlists::Modlist, std::string> read_online_modlist(AppState& state,
                                                           std::string_view registry_id);

}  // namespace tovrin::app
