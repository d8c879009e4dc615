/*
 * Answers the player's slots and clears follower notices, turning each cloud failure into its
 * text. Reading the slots also updates the saved lists, so that call needs the player's identity,
 * the store and the publishing lock, in this order. Clearing notices works from registry ids alone
 * and takes neither the identity nor the lock.
 */
#include "app/commands/cloud/slot_commands.h"

#include "app/bridge/command_declaration.h"
#include "app/logging/log.h"
#include "app/state/cloud_clients.h"
#include "app/state/environment_cache.h"
#include "core/cloud/publish/publishing_lock.h"

namespace tovrin::app {

Result<cloud::CloudSlots, AppError> my_cloud_slots(AppState& state) {
    auto player = read_player_identity(state);
    // Checked before the store is opened, so a missing identity is reported without a sign-in.
    if (!player) return Err{AppError(cloud::cloud_error_text(player.error()))};
    auto store = open_cloud_store(state);
    if (!store) return Err{AppError(cloud::cloud_error_text(store.error()))};
    // The links are brought in line with the slots as read: a publish must not write between.
    const cloud::PublishingLock lock(manager_folder(state));
    // Problems passed to this callback end up in the log as warnings; the page sees only the slots
    // or the final error.
    auto slots = cloud::my_cloud_slots(manager_folder(state), *player, *store,
                                       [](const std::string& text) {
                                           log::warn(cloud_commands_target, "{}", text);
                                       });
    if (!slots) return Err{AppError(cloud::cloud_error_text(slots.error()))};
    return std::move(slots).value();
}

Result<Ok, AppError> acknowledge_subscriber_notices(AppState& state,
                                                    std::vector<std::string> registryIds) {
    auto store = open_cloud_store(state);
    if (!store) return Err{AppError(cloud::cloud_error_text(store.error()))};
    // The test is the other way round from the Results above: this call returns an error if there
    // was one, so a value here means failure and an empty return means success.
    if (auto failed = cloud::acknowledge_subscriber_notices(*store, registryIds))
        return Err{AppError(cloud::cloud_error_text(*failed))};
    return Ok{};
}

Command my_cloud_slots_command() {
    return command("my_cloud_slots", "", Runs::task, log::Level::Debug, state_param,
                   &my_cloud_slots);
}

Command acknowledge_subscriber_notices_command() {
    return command("acknowledge_subscriber_notices", "", Runs::task, log::Level::Info,
                   state_param, arg<std::vector<std::string>>("registryIds"),
                   &acknowledge_subscriber_notices);
}

}  // namespace tovrin::app
