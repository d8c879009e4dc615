/*
 * Builds the application's command list and feeds it to two users: the dispatcher that runs
 * commands, and the export that describes them together with their types. Both start from
 * declared_commands, so a command added there reaches the two at once and their sets cannot drift
 * apart. The dispatcher is built once and kept, while the export of the whole registry makes its
 * own list on each call.
 */
#include "app/commands/registry.h"

#include "app/bridge/command_runtime.h"
#include "app/commands/cloud/cloud_commands.h"
#include "app/commands/environment/environment_commands.h"
#include "app/commands/environment/folder_commands.h"
#include "app/commands/environment/manager_folder_command.h"
#include "app/commands/environment/preferences_command.h"
#include "app/commands/environment/profile_command.h"
#include "app/commands/moddb/browse_commands.h"
#include "app/commands/moddb/deps_commands.h"
#include "app/commands/moddb/moddb_commands.h"
#include "app/commands/modlists/modlist_commands.h"
#include "app/commands/mods/mods_commands.h"
#include "app/commands/shell/shell_commands.h"
#include "app/commands/updater/update_commands.h"
#include "app/commands/worlds/data_backup_commands.h"
#include "app/commands/worlds/launch_run.h"
#include "app/commands/worlds/world_commands.h"

namespace tovrin::app {

// A command whose function is not called here is missing from both the dispatcher and the exported
// records, even if its module declares it. The order of entries is the order of the records, so
// moving a line changes the export: with app_info first and get_environment second, their records
// come out at positions 0 and 1. The braced list is copied into the vector, so Command has to stay
// copyable.
std::vector<Command> declared_commands() {
    // One entry per command, in registry order. Each module declares its commands in its own
    // files (app/commands/*.cpp, …) as functions returning a Command made by `command(...)`
    // (app/bridge/command_declaration.h); this list only calls them, one per line.
    // clang-format off
    return {
        // Module `commands`: settings and environment, installed mods, the launch and the
        // shell commands.
        app_info_command(),
        get_environment_command(),
        refresh_environment_command(),
        set_game_directory_command(),
        set_data_directory_command(),
        set_close_after_launch_command(),
        open_known_folder_command(),
        list_mods_command(),
        set_mods_active_command(),
        delete_mods_command(),
        reveal_mod_command(),
        open_mod_website_command(),
        launch_game_command(),
        cancel_launch_command(),
        set_custom_shortcut_command(),
        move_manager_folder_command(),
        restart_app_command(),
        // Module `moddb_commands` (`fix_dependencies` is module `deps_commands`).
        moddb_status_command(),
        moddb_details_command(),
        update_preferences_command(),
        mod_cache_stats_command(),
        clear_mod_cache_command(),
        update_mods_command(),
        cancel_updates_command(),
        install_mod_command(),
        fix_dependencies_command(),
        browse_facets_command(),
        browse_mods_command(),
        browse_thumbnails_command(),
        browse_card_reports_command(),
        // Module `updater`.
        manager_update_command(),
        install_manager_update_command(),
        // Shell command.
        open_url_command(),
        // Module `modlist_commands`.
        list_modlists_command(),
        delete_modlists_command(),
        modlist_save_defaults_command(),
        save_modlist_command(),
        set_modlist_icon_command(),
        update_modlist_mods_command(),
        builder_versions_command(),
        save_built_modlist_command(),
        save_modlist_group_command(),
        resolve_group_conflict_command(),
        import_modlist_command(),
        export_modlist_command(),
        preview_modlist_command(),
        apply_modlist_command(),
        modlist_mod_cards_command(),
        // Module `cloud_commands`.
        cloud_status_command(),
        online_modlists_command(),
        hide_online_command(),
        save_online_copy_command(),
        sync_subscription_command(),
        unsubscribe_command(),
        my_cloud_slots_command(),
        acknowledge_subscriber_notices_command(),
        publish_saved_modlist_command(),
        unpublish_modlist_command(),
        edit_published_modlist_command(),
        mod_reports_command(),
        submit_mod_report_command(),
        check_play_sessions_command(),
        move_cloud_identity_command(),
        // Module `m5_commands`.
        list_data_backups_command(),
        create_data_backup_command(),
        restore_data_backup_command(),
        delete_data_backup_command(),
        list_mod_configs_command(),
        read_mod_config_command(),
        save_mod_config_command(),
        change_profile_command(),
        update_more_preferences_command(),
        // Module `cloud_commands`: `answer_play_sessions`.
        answer_play_sessions_command(),
        // Module `world_commands`.
        list_worlds_command(),
        link_world_modlist_command(),
        launch_world_command(),
        restore_world_backup_command(),
        delete_world_backup_command(),
        // Module `logging`.
        log_from_ui_command(),
    };
    // clang-format on
}

std::vector<CommandRecord> export_command_types(const std::vector<Command>& commands,
                                                TypeCollection& types) {
    std::vector<CommandRecord> records;
    records.reserve(commands.size());
    // Each command describes itself and is handed the same type collection, which the caller owns
    // and can read after the loop. Records keep the order of the commands, one for one: three
    // commands give three records, and an empty list gives none and leaves the collection
    // untouched.
    for (const auto& command : commands) records.push_back(command.record(types));
    return records;
}

// Exports the whole registry through the overload above. The command list is a temporary that ends
// with the return statement, so a record must not hold a reference or view into the command it
// came from.
std::vector<CommandRecord> export_command_types(TypeCollection& types) {
    return export_command_types(declared_commands(), types);
}

// The dispatcher is created on the first call, and the language guarantees that threads arriving
// together wait for that one construction. Later calls return the same object, so the command list
// is fixed from then on and callers may keep the reference for as long as the process runs.
const Dispatcher& app_dispatcher() {
    // Never destroyed: tasks it started may still run while the process exits.
    static const auto* const dispatcher = new Dispatcher(declared_commands(), command_pool());
    return *dispatcher;
}

}  // namespace tovrin::app
