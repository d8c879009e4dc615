// Publishing a saved modlist of the manager's store: the local tests, the slot choice (the list's
// own slot, else the first free one), the write, and the new published link in the saved list.
// Edits of a published list's details and unpublishing live beside it.
//
// Blocking; any thread; no lock of its own. The store is opened through `open_store` only after
// the local tests passed, so nothing reaches the network before them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/cloud/auth/player_identity.h"
#include "core/cloud/store/cloud_store.h"
#include "core/modlists/store/modlist_summary.h"
#include "core/result.h"

namespace tovrin::cloud {

using StoreOpener = std::function<Result<CloudStore, CloudError>()>;
// A warning of a cloud command that does not fail it.
using CloudWarning = std::function<void(const std::string&)>;

Result<modlists::ModlistSummary, CloudError> publish_saved_modlist(
    const std::filesystem::path& manager_folder, const PlayerIdentity& player,
    std::string_view id, const StoreOpener& open_store);

// The slot a publish takes from the slots object: the one whose registry id the list's link
// names, else the first slot name that holds no slot record. None when all five are used.
struct SlotChoice {
    std::string slot;
    std::optional<std::string> expected_registry_id;
};
std::optional<SlotChoice> choose_slot(const json::Json& slots,
                                      const std::optional<std::string>& linked_registry_id);

}  // namespace tovrin::cloud
