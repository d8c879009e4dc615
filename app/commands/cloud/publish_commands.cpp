/*
 * Wraps the publishing flows so that each runs under the publishing lock of the manager folder and
 * reports its failure as text. The flows get a function that opens the store instead of an open
 * store, so they decide when to connect. Publishing and editing read the player before taking the
 * lock and stop there if that fails; unpublishing passes the identity read on as a function too.
 */
#include "app/commands/cloud/publish_commands.h"

#include "app/bridge/command_declaration.h"
#include "app/logging/log.h"
#include "app/state/cloud_clients.h"
#include "app/state/environment_cache.h"
#include "core/cloud/publish/publish_saved.h"
#include "core/cloud/publish/publishing_lock.h"

namespace tovrin::app {

namespace {

constexpr const char* publish_doc =
    "Publishes a saved modlist, or publishes its changes when it is already published, with a "
    "new revision for followers only when the mods or configs changed. A new one takes the "
    "first free cloud slot; with all five used, unpublish one first.";

// Serves both result types used here, ModlistSummary and SlotInfo. Only the text of a CloudError
// survives, so callers can't tell the kinds of error apart afterwards.
template <class T>
Result<T, AppError> as_app_error(Result<T, cloud::CloudError> result) {
    if (!result) return Err{AppError(cloud::cloud_error_text(result.error()))};
    return std::move(result).value();
}

// Nothing is opened until the returned function is called. It holds state by reference, so it must
// not outlive it.
cloud::StoreOpener store_opener(AppState& state) {
    return [&state] { return open_cloud_store(state); };
}

}  // namespace

Result<modlists::ModlistSummary, AppError> publish_saved_modlist(AppState& state, std::string id) {
    auto player = read_player_identity(state);
    if (!player) return Err{AppError(cloud::cloud_error_text(player.error()))};
    // Held until the return, so the whole flow runs under it. my_cloud_slots takes the lock on the
    // same folder before it brings the saved lists in line with the slots.
    const cloud::PublishingLock lock(manager_folder(state));
    return as_app_error(
        cloud::publish_saved_modlist(manager_folder(state), *player, id, store_opener(state)));
}

Result<modlists::ModlistSummary, AppError> unpublish_modlist(AppState& state, std::string id) {
    // No player is read up front here: a missing identity matters only if the flow asks for it,
    // and is then the flow's to handle.
    const cloud::PublishingLock lock(manager_folder(state));
    return as_app_error(cloud::unpublish_modlist(
        manager_folder(state), id, [&state] { return read_player_identity(state); },
        store_opener(state)));
}

Result<cloud::SlotInfo, AppError> edit_published_modlist(AppState& state,
                                                         cloud::EditPublishedRequest request) {
    auto player = read_player_identity(state);
    if (!player) return Err{AppError(cloud::cloud_error_text(player.error()))};
    const cloud::PublishingLock lock(manager_folder(state));
    // Warnings from the flow go to the log and not into the result. The text is passed as an
    // argument of "{}", so braces inside it aren't taken for format fields.
    return as_app_error(cloud::edit_published_modlist(
        manager_folder(state), *player, request, store_opener(state),
        [](const std::string& text) { log::warn(cloud_commands_target, "{}", text); }));
}

Command publish_saved_modlist_command() {
    return command("publish_saved_modlist", publish_doc, Runs::task, log::Level::Info, state_param,
                   arg<std::string>("id"), &publish_saved_modlist);
}

Command unpublish_modlist_command() {
    return command("unpublish_modlist", "", Runs::task, log::Level::Info, state_param,
                   arg<std::string>("id"), &unpublish_modlist);
}

Command edit_published_modlist_command() {
    return command("edit_published_modlist", "", Runs::task, log::Level::Info, state_param,
                   arg<cloud::EditPublishedRequest>("request"), &edit_published_modlist);
}

}  // namespace tovrin::app
