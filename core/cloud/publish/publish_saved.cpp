/*
 * Publishes a saved list and then writes the resulting link back into it. Checks that need only
 * the local list come first, then the store is opened, a slot is chosen and publish_to_slot does
 * the write. The link is saved last because it needs the registry id and revision that write
 * returns; if saving it fails, the caller gets an error although the content is online.
 */
#include "core/cloud/publish/publish_saved.h"

#include <fmt/format.h>

#include "core/cloud/publish/player_slots.h"
#include "core/cloud/publish/saved_list_link.h"
#include "core/cloud/word_filter/word_filter.h"
#include "core/core_error.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/list_summaries.h"

namespace tovrin::cloud {

namespace {

// Gives a view and not a copy, so the text must outlive its use.
std::optional<std::string_view> view(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

}  // namespace

std::optional<SlotChoice> choose_slot(const json::Json& slots,
                                      const std::optional<std::string>& linked_registry_id) {
    // A list linked to the id in slot3 goes back to slot3 even when slot1 is free. If no slot
    // holds that id any more, the list is treated as unpublished and takes the first free slot.
    if (linked_registry_id) {
        for (const auto name : slot_names) {
            const auto slot = slot_info_from_record(slots, name);
            if (slot && slot->info.registryId == linked_registry_id)
                return SlotChoice{std::string(name), linked_registry_id};
        }
    }
    // A value that is no slot record shows as empty and could never be freed otherwise, so it
    // is as free as a missing one: publish_to_slot writes over it.
    for (const auto name : slot_names)
        if (!slot_info_from_record(slots, name)) return SlotChoice{std::string(name), std::nullopt};
    return std::nullopt;
}

Result<modlists::ModlistSummary, CloudError> publish_saved_modlist(
    const std::filesystem::path& manager_folder, const PlayerIdentity& player,
    std::string_view id, const StoreOpener& open_store) {
    auto stored = load_list_for_cloud(manager_folder, id);
    if (!stored) return Err{std::move(stored).error()};
    const auto& list = stored->list;
    if (stored->kind != modlists::ModlistKind::Modlist)
        return Err{CloudError::message("Only saved modlists can be published.")};
    if (list.onlineSubscription)
        return Err{CloudError::message("Stop following this modlist to publish it.")};
    // The player's name is checked too, since it goes online as the uploader.
    if (auto phrase = check_banned_words({view(list.name), view(list.description), player.name}))
        return Err{CloudError::message(fmt::format(
            "Online modlists can't contain \"{}\". Change the name or description first.",
            *phrase))};
    auto content = json::parse_json(modlists::write_modlist_json(list));
    if (!content) return Err{CloudError::message(content.error().text())};

    auto store = open_store();
    if (!store) return Err{std::move(store).error()};
    // publish_to_slot reads the slots again and compares them with the expected id, so a slot that
    // changed after this read is refused there.
    auto slots = claim_player_slots(*store, player);
    if (!slots) return Err{std::move(slots).error()};
    const auto choice = choose_slot(*slots, published_registry_id(list));
    if (!choice)
        return Err{CloudError::message("You can publish up to 5 modlists. Unpublish one first.")};
    auto published = publish_to_slot(
        *store, player, PublishRequest{choice->slot, choice->expected_registry_id, *content});
    if (!published) return Err{std::move(published).error()};

    // The fingerprint comes from the same loaded list that was sent, so it matches the published
    // content.
    auto link = new_published_link(published->registry_id, published->revision,
                                   modlists::modlist_fingerprint(list));
    auto rewritten = rewrite_saved_list(manager_folder, id,
                                        [&](modlists::Modlist& whole) { whole.published = link; });
    if (!rewritten) return Err{std::move(rewritten).error()};
    // Read after the rewrite, so the returned summary reflects the new link.
    auto summary = modlists::stored_list_summary(manager_folder, id);
    if (!summary) return Err{CloudError::message(summary.error().text())};
    return std::move(summary).value();
}

}  // namespace tovrin::cloud
