// Which release of the list is offered as the update: the eligibility rules and the choice.
// Pure function; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/updater/release_records.h"
#include "core/updater/release_version.h"

namespace tovrin::updater {

struct ChosenRelease {
    std::size_t index = 0;  // into the release list
    ReleaseVersion version;
};

// The newest eligible release, the later one in the list on a tie. Eligible: not a draft; a tag
// that reads as a version strictly newer than `running`; and, unless `running` is itself a
// pre-release, neither flagged as a pre-release nor tagged with a pre-release version.
std::optional<ChosenRelease> choose_newest_release(const std::vector<GhRelease>& releases,
                                                   const ReleaseVersion& running);

}  // namespace tovrin::updater
