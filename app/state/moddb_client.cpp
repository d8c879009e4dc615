/*
 * Hands out the Mod DB client kept in the state's slot and builds one when the slot is empty or
 * belongs to another manager folder. The environment is read first, so a detection it may need
 * does not run under the slot's lock.
 */
#include "app/state/moddb_client.h"

#include "app/config/app_identity.h"
#include "app/config/moddb_configuration.h"
#include "app/state/environment_cache.h"
#include "core/fsutil.h"

namespace tovrin::app {

Result<std::shared_ptr<moddb::ModDbClient>, std::string> moddb_client_for(
    AppState& state, std::string_view base_address, std::string_view user_agent) {
    const auto environment = current_environment(state);
    const std::filesystem::path manager_dir = environment.manager_dir.path;
    const bool offline = environment.settings.offline_mode;
    return state.moddb_slot.with(
        [&](ModDbSlot& slot) -> Result<std::shared_ptr<moddb::ModDbClient>, std::string> {
            // Only the manager folder is compared: another `base_address` or `user_agent` does not
            // replace a client already kept for this folder.
            if (slot && same_path(slot->manager_dir, manager_dir)) {
                slot->client->set_offline(offline);
                return slot->client;
            }
            moddb::ModDbClientSetup setup;
            setup.base_address = std::string(base_address);
            setup.manager_dir = manager_dir;
            setup.user_agent = std::string(user_agent);
            setup.offline = offline;
            auto client = moddb::ModDbClient::create(std::move(setup));
            if (!client) return Err{client.error().message()};
            // The slot takes a copy of the pointer, so slot and caller share one client; the local
            // pointer is moved out only afterwards.
            slot = ClientSlotEntry<moddb::ModDbClient>{manager_dir, client.value()};
            return std::move(client).value();
        });
}

Result<std::shared_ptr<moddb::ModDbClient>, std::string> moddb_client(AppState& state) {
    const PackageDescription package;
    return moddb_client_for(state, moddb_base_address(),
                            std::string(product_name) + "/" + package.version.text());
}

}  // namespace tovrin::app
