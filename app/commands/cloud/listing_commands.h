// `online_modlists` and `hide_online`: the community listing with the player's hidden lists and
// authors left out, and the way to hide one. An author is hidden by the uploader id the list was
// published under, never by the name it shows (anyone can take a name); a name hidden before the
// listing carried ids still hides the lists that carry none. The listing takes no application
// lock; hiding saves the settings through commit_settings (settings_lock from reading to the
// cache update).
// Declared once for JSON, the type registry and the page's TypeScript.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/cloud/registry_entry.h"
#include "core/describe/describe.h"
#include "core/result.h"

namespace tovrin::app {

struct OnlineEntry {
    cloud::RegistryEntry entry;
    std::uint32_t subscribers = 0;
    bool subscribed = false;
    bool mine = false;
    std::optional<std::string> localId;

    bool operator==(const OnlineEntry&) const = default;
};

struct OnlineListing {
    std::vector<OnlineEntry> entries;
    std::uint32_t hiddenModlists = 0;
    std::uint32_t hiddenAuthors = 0;
    std::optional<std::string> error;

    bool operator==(const OnlineListing&) const = default;
};

struct HideRequest {
    std::optional<std::string> registryId;
    std::optional<std::string> author;
    std::optional<std::string> authorId;
    bool clear = false;

    bool operator==(const HideRequest&) const = default;
};

Result<OnlineListing, AppError> online_modlists(AppState& state);
Result<Ok, AppError> hide_online(AppState& state, HideRequest request);

Command online_modlists_command();
Command hide_online_command();

}  // namespace tovrin::app

namespace tovrin {

template <>
inline constexpr auto describe<app::OnlineEntry> = desc::record(
    "OnlineEntry", desc::field("entry", &app::OnlineEntry::entry),
    desc::field("subscribers", &app::OnlineEntry::subscribers),
    desc::field("subscribed", &app::OnlineEntry::subscribed),
    desc::field("mine", &app::OnlineEntry::mine, desc::doc("Published by this player.")),
    desc::field("localId", &app::OnlineEntry::localId,
                desc::doc("Id of the local copy, if there is one.")));

template <>
inline constexpr auto describe<app::OnlineListing> = desc::record(
    "OnlineListing", desc::field("entries", &app::OnlineListing::entries),
    desc::field("hiddenModlists", &app::OnlineListing::hiddenModlists),
    desc::field("hiddenAuthors", &app::OnlineListing::hiddenAuthors),
    desc::field("error", &app::OnlineListing::error,
                desc::doc("Shown from the cache because the cloud couldn't be reached.")));

// Thousands of entries with their mods: written as text straight, not through a JSON tree.
template <>
inline constexpr bool json_text_preferred<app::OnlineListing> = true;

template <>
inline constexpr auto describe<app::HideRequest> = desc::record(
    "HideRequest", desc::field("registryId", &app::HideRequest::registryId),
    desc::field("author", &app::HideRequest::author,
                desc::doc("An uploader name; hides only lists published without an uploader "
                          "id.")),
    desc::field("authorId", &app::HideRequest::authorId,
                desc::doc("An uploader id: hides every list published under it.")),
    desc::field("clear", &app::HideRequest::clear, desc::doc("Show everything again.")));

}  // namespace tovrin
