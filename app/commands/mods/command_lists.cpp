/*
 * Groups the mod commands into two lists, one for installed mods and one for their config files.
 */
#include "app/commands/mods/mods_commands.h"

namespace tovrin::app {

std::vector<Command> installed_mods_commands() {
    return {list_mods_command(), set_mods_active_command(), delete_mods_command()};
}

std::vector<Command> mod_config_commands() {
    return {list_mod_configs_command(), read_mod_config_command(), save_mod_config_command()};
}

}  // namespace tovrin::app
