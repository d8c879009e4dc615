// Changing a published modlist after the fact: its details (description, game version, icon,
// colour) online and in the saved list, and unpublishing, which frees the slot and deletes the
// registry id's records, followers and notices in one update. The id's owner mark stays, so the
// id is never issued to another account.
//
// Blocking; any thread; no lock of its own. Declared once for JSON, the type registry and the
// page's TypeScript.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/cloud/auth/player_identity.h"
#include "core/cloud/publish/publish_saved.h"
#include "core/cloud/records/slot_info.h"
#include "core/describe/describe.h"
#include "core/json/json.h"
#include "core/modlists/format/modlist.h"
#include "core/modlists/store/modlist_summary.h"
#include "core/result.h"

namespace tovrin::cloud {

// A field left null keeps that detail; an empty (blank) text clears it.
struct DetailsEdit {
    std::optional<std::string> description;
    std::optional<std::string> gameVersion;
    std::optional<std::string> icon;
    std::optional<std::string> iconColor;

    bool operator==(const DetailsEdit&) const = default;
};

struct EditPublishedRequest {
    std::string registryId;
    DetailsEdit edit;

    bool operator==(const EditPublishedRequest&) const = default;
};

// The edit applied to a published content object (an online `vsVersion` goes whenever the game
// version is given) and to a saved list.
void apply_details_edit(const DetailsEdit& edit, json::Json& content);
void apply_details_edit(const DetailsEdit& edit, modlists::Modlist& list);

Result<SlotInfo, CloudError> edit_published_modlist(const std::filesystem::path& manager_folder,
                                                    const PlayerIdentity& player,
                                                    const EditPublishedRequest& request,
                                                    const StoreOpener& open_store,
                                                    const CloudWarning& warn);

// `player` is asked for only when the list is linked to a registry id: a list that was never
// published is returned at once, also offline.
using PlayerReader = std::function<Result<PlayerIdentity, CloudError>()>;
Result<modlists::ModlistSummary, CloudError> unpublish_modlist(
    const std::filesystem::path& manager_folder, std::string_view id, const PlayerReader& player,
    const StoreOpener& open_store);

}  // namespace tovrin::cloud

namespace tovrin {

template <>
inline constexpr auto describe<cloud::DetailsEdit> =
    desc::record("DetailsEdit", desc::field("description", &cloud::DetailsEdit::description),
                 desc::field("gameVersion", &cloud::DetailsEdit::gameVersion),
                 desc::field("icon", &cloud::DetailsEdit::icon),
                 desc::field("iconColor", &cloud::DetailsEdit::iconColor));

template <>
inline constexpr auto describe<cloud::EditPublishedRequest> = desc::record(
    "EditPublishedRequest", desc::field("registryId", &cloud::EditPublishedRequest::registryId),
    desc::field("edit", &cloud::EditPublishedRequest::edit));

}  // namespace tovrin
