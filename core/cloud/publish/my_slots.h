// The player's five slots as the publishing page shows them, after the saved modlists have been
// brought in line with them: a saved list linked to nothing the player still publishes loses
// its link, and a published slot no saved list claims gets one (a matching saved list, or a new
// one made from the published content). Also the new-follower notices and their clearing.
//
// No state, no lock: requests and file work block on the caller's thread; any thread. What was
// rewritten before a later failure stays rewritten. Problems that don't fail the run go to
// `warn`. Declared once for JSON, the type registry and the page's TypeScript.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/cloud/auth/player_identity.h"
#include "core/cloud/records/slot_info.h"
#include "core/cloud/store/cloud_store.h"
#include "core/describe/describe.h"
#include "core/result.h"

namespace tovrin::cloud {

struct CloudSlotView {
    SlotInfo info;
    std::uint32_t subscribers = 0;
    std::optional<std::string> localId;

    bool operator==(const CloudSlotView&) const = default;
};

struct CloudSlots {
    std::string playerName;
    std::vector<std::optional<CloudSlotView>> slots;  // slot1 to slot5
    std::vector<std::pair<std::string, std::uint32_t>> newSubscribers;
    bool localChanges = false;

    bool operator==(const CloudSlots&) const = default;
};

using Warn = std::function<void(const std::string&)>;

Result<CloudSlots, CloudError> my_cloud_slots(const std::filesystem::path& manager_folder,
                                              const PlayerIdentity& player,
                                              const CloudStore& store, const Warn& warn);

// Deletes the notices of the given registry ids in one update; ids that are not one database key
// are left out, and nothing is sent when none is left.
std::optional<CloudError> acknowledge_subscriber_notices(const CloudStore& store,
                                                         const std::vector<std::string>& ids);

}  // namespace tovrin::cloud

namespace tovrin {

template <>
inline constexpr auto describe<cloud::CloudSlotView> = desc::record(
    "CloudSlotView", desc::field("info", &cloud::CloudSlotView::info),
    desc::field("subscribers", &cloud::CloudSlotView::subscribers),
    desc::field("localId", &cloud::CloudSlotView::localId,
                desc::doc("The saved modlist this online modlist is published from.")));

template <>
inline constexpr auto describe<cloud::CloudSlots> = desc::record(
    "CloudSlots", desc::field("playerName", &cloud::CloudSlots::playerName),
    desc::field("slots", &cloud::CloudSlots::slots, desc::doc("All five slots; `null` where empty.")),
    desc::field("newSubscribers", &cloud::CloudSlots::newSubscribers,
                desc::doc("New subscribers since last acknowledged, per registry id.")),
    desc::field("localChanges", &cloud::CloudSlots::localChanges,
                desc::doc("Saved modlists were created or linked for published lists (refresh the "
                          "modlists).")));

}  // namespace tovrin
