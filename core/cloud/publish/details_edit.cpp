/*
 * Edits the details of a modlist that is already online, or takes it down, and carries the result
 * over to the saved copy on disk. Both operations claim the player's slots before they write to
 * the store, and touch the saved file after the store has accepted the write. The edit starts from
 * the content held in the slot, not from the saved list, so saved changes that were not published
 * stay offline.
 */
#include "core/cloud/publish/details_edit.h"

#include <fmt/format.h>

#include "core/cloud/publish/player_slots.h"
#include "core/cloud/publish/saved_list_link.h"
#include "core/cloud/store/cloud_keys.h"
#include "core/cloud/word_filter/word_filter.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/list_summaries.h"
#include "core/text/white_space.h"

namespace tovrin::cloud {

namespace {

using json::Json;

// Blank text becomes none, which the edits below take as "clear this field": " 1.20 " gives
// "1.20", while "   " gives none.
std::optional<std::string> trimmed_or_none(const std::string& text) {
    const auto trimmed = trim_white_space(text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

void set_or_remove(Json& content, const char* key, const std::optional<std::string>& value) {
    if (value) content[key] = *value;
    else content.erase(key);
}

// The result points into `text`, so the caller's string must outlive it.
std::optional<std::string_view> view(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

// The first stored list whose published link names `registry_id`.
std::optional<std::string> list_published_as(const std::filesystem::path& manager_folder,
                                             const std::string& registry_id) {
    // When several saved lists are linked to one id, the edit reaches just the first.
    for (const auto& summary : modlists::list_stored_lists(manager_folder))
        if (summary.published && summary.published->registryId == registry_id) return summary.id;
    return std::nullopt;
}

void update_saved_details(const std::filesystem::path& manager_folder, const std::string& id,
                          const DetailsEdit& edit, const CloudWarning& warn) {
    auto stored = modlists::load_stored_list(manager_folder, id);
    if (!stored) return;
    const auto& loaded = stored->list;
    const auto fingerprint = loaded.published ? loaded.published->fingerprint : std::nullopt;
    // Worked out before the rewrite, while the list still has its old details. A list that matched
    // its last publish gets a new fingerprint below, so the edit alone doesn't make it look
    // changed; one with unpublished changes, or with a link that has no fingerprint, keeps what it
    // had, so the difference isn't hidden.
    const bool in_step = fingerprint == std::optional<std::string>(modlists::modlist_fingerprint(loaded)) ||
                         (!fingerprint && !loaded.published);
    auto rewritten = rewrite_saved_list(manager_folder, id, [&](modlists::Modlist& whole) {
        apply_details_edit(edit, whole);
        if (in_step && whole.published) whole.published->fingerprint = published_fingerprint(whole);
    });
    // The online edit has already gone through, so a failure here is a warning and not an error.
    if (!rewritten && warn)
        warn(fmt::format("Couldn't save the new details in {}: {}", id,
                         cloud_error_message(rewritten.error())));
}

}  // namespace

// A field the edit leaves unset keeps its key; one that comes out as none after trimming or
// cleaning loses it.
void apply_details_edit(const DetailsEdit& edit, Json& content) {
    if (edit.description) set_or_remove(content, "description", trimmed_or_none(*edit.description));
    if (edit.gameVersion) {
        // Dropped even when the new version is blank, so no earlier version stays behind under
        // this key.
        content.erase("vsVersion");
        set_or_remove(content, "gameVersion", trimmed_or_none(*edit.gameVersion));
    }
    if (edit.icon) set_or_remove(content, "icon", modlists::clean_icon_name(edit.icon));
    if (edit.iconColor)
        set_or_remove(content, "iconColor", modlists::clean_icon_name(edit.iconColor));
}

// Follows the same rules as the JSON overload; a field added to one is needed in the other, or the
// online and saved copies drift apart.
void apply_details_edit(const DetailsEdit& edit, modlists::Modlist& list) {
    if (edit.description) list.description = trimmed_or_none(*edit.description);
    if (edit.gameVersion) list.gameVersion = trimmed_or_none(*edit.gameVersion);
    if (edit.icon) list.icon = modlists::clean_icon_name(edit.icon);
    if (edit.iconColor) list.iconColor = modlists::clean_icon_name(edit.iconColor);
}

Result<SlotInfo, CloudError> edit_published_modlist(const std::filesystem::path& manager_folder,
                                                    const PlayerIdentity& player,
                                                    const EditPublishedRequest& request,
                                                    const StoreOpener& open_store,
                                                    const CloudWarning& warn) {
    // Checked before the store is opened, so a refused text costs no request.
    if (auto phrase = check_banned_words({view(request.edit.description), view(request.edit.gameVersion)}))
        return Err{CloudError::message(fmt::format(
            "Online modlists can't contain \"{}\". Change the description first.", *phrase))};
    auto store = open_store();
    if (!store) return Err{std::move(store).error()};
    auto slots = claim_player_slots(*store, player);
    if (!slots) return Err{std::move(slots).error()};

    std::optional<std::string> slot_name;
    Json content;
    for (const auto name : slot_names) {
        const auto it = slots->find(name);
        if (it == slots->end()) continue;
        if (json::trimmed_json_string_field(*it, "registryId") != request.registryId) continue;
        slot_name = std::string(name);
        const auto found = it->is_object() ? it->find("content") : it->end();
        // The object test has to come first: for a slot of another type `found` is not the result
        // of a lookup.
        if (!it->is_object() || found == it->end() || !found->is_object())
            return Err{CloudError::message("That online modlist is empty.")};
        content = *found;
        break;
    }
    // An id that isn't a single cloud key is refused even if a slot carries it, before it reaches
    // the publish.
    if (!slot_name || !is_one_cloud_key(request.registryId))
        return Err{CloudError::message("That modlist isn't one of yours.")};

    apply_details_edit(request.edit, content);
    auto published =
        publish_to_slot(*store, player, PublishRequest{*slot_name, request.registryId, content});
    if (!published) return Err{std::move(published).error()};

    if (const auto id = list_published_as(manager_folder, request.registryId))
        update_saved_details(manager_folder, *id, request.edit, warn);

    // The edit is online by now: an error from here on means that the slot couldn't be read back,
    // not that the edit was lost.
    auto infos = read_slot_infos(*store, player);
    if (!infos) return Err{std::move(infos).error()};
    for (auto& info : *infos)
        if (info.slot == *slot_name) return std::move(info);
    return Err{CloudError::message("Saved, but the slot couldn't be read back.")};
}

Result<modlists::ModlistSummary, CloudError> unpublish_modlist(
    const std::filesystem::path& manager_folder, std::string_view id, const PlayerReader& player,
    const StoreOpener& open_store) {
    auto stored = load_list_for_cloud(manager_folder, id);
    if (!stored) return Err{std::move(stored).error()};
    // Reads the file when called, so it gives the untouched list on the early return and the list
    // without its link at the end.
    const auto summary = [&]() -> Result<modlists::ModlistSummary, CloudError> {
        auto s = modlists::stored_list_summary(manager_folder, id);
        if (!s) return Err{CloudError::message(s.error().text())};
        return std::move(s).value();
    };
    const auto& link = stored->list.published;
    // With nothing to take down, this returns before the identity or the store is asked for, and
    // the file stays as it is.
    if (!link || !link->registryId || trim_white_space(*link->registryId).empty()) return summary();
    const std::string registry_id(trim_white_space(*link->registryId));

    auto identity = player();
    if (!identity) return Err{std::move(identity).error()};
    auto store = open_store();
    if (!store) return Err{std::move(store).error()};
    auto infos = read_slot_infos(*store, *identity);
    if (!infos) return Err{std::move(infos).error()};
    const SlotInfo* found = nullptr;
    for (const auto& info : *infos)
        if (info.registryId == registry_id) {
            found = &info;
            break;
        }
    // When no slot of the player holds the id, nothing is deleted online and just the link is
    // dropped below.
    if (found != nullptr) {
        if (!is_slot_name(found->slot))
            return Err{CloudError::message(fmt::format("Unknown slot {}.", found->slot))};
        auto slots = claim_player_slots(*store, *identity);
        if (!slots) return Err{std::move(slots).error()};
        Json update = Json::object();
        // In a multi-path PATCH a null deletes its path, and the paths are applied together. A
        // slot with a registry id gives five: this one and one under each root below.
        update[fmt::format("/users/{}/{}", player_key(*identity), found->slot)] = nullptr;
        const auto it = slots->find(found->slot);
        // The id comes from the slot as claimed, not from the saved link; a slot without one has
        // just its own path deleted.
        if (const auto slot_id = it != slots->end() ? slot_registry_id(*it) : std::nullopt) {
            // The owner mark stays: an id once issued is never another account's.
            for (const char* root : {"registry", "registrySummaries", "modlistSubscriptions",
                                     "modlistSubscriptionNotices"})
                update[fmt::format("/{}/{}", root, *slot_id)] = nullptr;
        }
        auto reply = authed_request(*store, "PATCH", {}, std::nullopt, json::write_compact(update));
        if (!reply) return Err{std::move(reply).error()};
        // A 404 counts as already deleted, so the link is still removed.
        if (reply->status != 404) {
            if (auto e = check_status(*reply, "Deleting the online modlist")) return Err{std::move(*e)};
        }
    }
    // Comes last, so that a failed delete leaves the link and the call can be repeated. If this
    // write fails instead, a repeat finds no slot and goes straight to dropping the link.
    auto rewritten =
        rewrite_saved_list(manager_folder, id, [](modlists::Modlist& whole) { whole.published.reset(); });
    if (!rewritten) return Err{std::move(rewritten).error()};
    return summary();
}

}  // namespace tovrin::cloud
