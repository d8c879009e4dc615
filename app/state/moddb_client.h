// moddb_client: the shared Mod DB client of the current manager folder, kept in AppState's
// moddb_slot. While the manager folder stays the same every call returns the same client (its
// in-memory catalogues survive between commands) with its offline flag copied from the settings;
// for another manager folder a new client replaces the old one, which lives on with the tasks that
// still hold it.
//
// Takes the environment cache's lock (current_environment) before the slot's lock, which is held
// across the lookup and the building of a client, so callers arriving meanwhile wait and receive
// the same client. No other lock is taken while the slot is locked. Any thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/state/app_state.h"
#include "core/moddb/client.h"
#include "core/result.h"

namespace tovrin::app {

// The client for the settings' manager folder, or the Mod DB's Network message when its HTTP
// client cannot be built (the slot then keeps what it held).
Result<std::shared_ptr<moddb::ModDbClient>, std::string> moddb_client(AppState& state);

// The same over an explicit base address and user agent (moddb_client passes the process's).
Result<std::shared_ptr<moddb::ModDbClient>, std::string> moddb_client_for(
    AppState& state, std::string_view base_address, std::string_view user_agent);

}  // namespace tovrin::app
