/*
 * Answers every read with the same fixed error text, using neither the state nor the registry id.
 */
#include "app/commands/modlists/online_modlist.h"

namespace tovrin::app {

Result<modlists::Modlist, std::string> read_online_modlist(AppState& /*state*/,
                                                           std::string_view /*registry_id*/) {
    return Err{std::string(online_modlists_unavailable_text)};
}

}  // namespace tovrin::app
