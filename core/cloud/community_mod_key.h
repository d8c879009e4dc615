// The one way the community data compares mod ids: trimmed and fully lower-cased (ICU), so the
// reports cache, the vote signals, the suggestion index and the seeds agree on every id.
// Versions are only trimmed. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

#include "core/mods/unicode_case.h"
#include "core/text/white_space.h"

namespace tovrin::cloud {

inline std::string community_mod_key(std::string_view mod_id) {
    return mods::lower_case_full(trim_white_space(mod_id));
}

inline std::string community_version_key(std::string_view version) {
    return std::string(trim_white_space(version));
}

}  // namespace tovrin::cloud
