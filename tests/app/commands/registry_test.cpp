// The registry: what a declaration puts into its record and the type collection, and the
// declared commands against the fixed table of the manager's commands (names in order, which
// ones run in place, how their calls are logged, their doc texts).
#include "app/commands/registry.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands/bindings_export.h"
#include "app/bridge/command_declaration.h"
#include "app/logging/invoke_log.h"
#include "app/bridge/bridge_test_support.h"
#include "core/environment/detected_path.h"

namespace tovrin::app::testing {
namespace {

// Every command of the manager in registry order, and whether it runs in place.
struct TableEntry {
    // Names are the keys by which the test finds a declared command's row.
    const char* name;
    // True means Runs::quick, and with it a record that is not asynchronous; false means the page
    // gets an asynchronous call.
    bool quick;
};
// The order of the rows is checked, not just their presence. A new command needs a row at the
// place where the registry declares it. A row without a declared command does not fail the test,
// because the search skips over it.
constexpr TableEntry command_table[] = {
    {"app_info", true},
    {"get_environment", false},
    {"refresh_environment", false},
    {"set_game_directory", false},
    {"set_data_directory", false},
    {"set_close_after_launch", false},
    {"open_known_folder", true},
    {"list_mods", false},
    {"set_mods_active", false},
    {"delete_mods", false},
    {"reveal_mod", true},
    {"open_mod_website", true},
    {"launch_game", false},
    {"cancel_launch", true},
    {"set_custom_shortcut", false},
    {"move_manager_folder", false},
    {"restart_app", true},
    {"moddb_status", false},
    {"moddb_details", false},
    {"update_preferences", false},
    {"mod_cache_stats", false},
    {"clear_mod_cache", false},
    {"update_mods", false},
    {"cancel_updates", true},
    {"install_mod", false},
    {"fix_dependencies", false},
    {"browse_facets", false},
    {"browse_mods", false},
    {"browse_thumbnails", false},
    {"browse_card_reports", false},
    {"manager_update", false},
    {"install_manager_update", false},
    {"open_url", true},
    {"list_modlists", false},
    {"delete_modlists", false},
    {"modlist_save_defaults", false},
    {"save_modlist", false},
    {"set_modlist_icon", false},
    {"update_modlist_mods", false},
    {"builder_versions", false},
    {"save_built_modlist", false},
    {"save_modlist_group", false},
    {"resolve_group_conflict", false},
    {"import_modlist", false},
    {"export_modlist", false},
    {"preview_modlist", false},
    {"apply_modlist", false},
    {"modlist_mod_cards", false},
    {"cloud_status", false},
    {"online_modlists", false},
    {"hide_online", false},
    {"save_online_copy", false},
    {"sync_subscription", false},
    {"unsubscribe", false},
    {"my_cloud_slots", false},
    {"acknowledge_subscriber_notices", false},
    {"publish_saved_modlist", false},
    {"unpublish_modlist", false},
    {"edit_published_modlist", false},
    {"mod_reports", false},
    {"submit_mod_report", false},
    {"check_play_sessions", false},
    {"move_cloud_identity", false},
    {"list_data_backups", false},
    {"create_data_backup", false},
    {"restore_data_backup", false},
    {"delete_data_backup", false},
    {"list_mod_configs", false},
    {"read_mod_config", false},
    {"save_mod_config", false},
    {"change_profile", false},
    {"update_more_preferences", false},
    {"answer_play_sessions", false},
    {"list_worlds", false},
    {"link_world_modlist", false},
    {"launch_world", false},
    {"restore_world_backup", false},
    {"delete_world_backup", false},
    {"log_from_ui", true},
};

// The doc texts as stored, for the commands whose declaration is checked here.
const std::map<std::string, std::string> command_docs = {
    {"manager_update",
     " A newer Tovrin on GitHub, if there is one. Quietly `None` in offline mode or\n when GitHub "
     "can't be reached (an update check must never get in the way)."},
    {"install_manager_update",
     " Downloads and installs the update found by [`manager_update`], then restarts the app."},
    {"list_mods", " Scans the mod folders and returns the installed mods."},
    {"set_mods_active", " Enables or disables mods (by key) in clientsettings.json, then rescans."},
    {"delete_mods", " Moves mods to the system trash, then rescans."},
    {"list_mod_configs", " Config files in `ModConfig`, matched to installed mods where possible."},
    {"read_mod_config", ""},
    {"save_mod_config",
     " Saves a config file if it parses; the previous version is kept for undo."},
    {"get_environment",
     " Returns the detected folders and game version (cached after the first call)."},
    {"refresh_environment", " Runs detection again, e.g. after the user installs the game."},
    {"set_game_directory", " Sets (or with `null`, clears back to auto-detect) the game folder."},
    {"set_data_directory", " Sets (or with `null`, clears back to auto-detect) the data folder."},
    {"set_close_after_launch", ""},
    {"set_custom_shortcut",
     " Sets (or with `None` clears) the custom shortcut used to start the game."},
    {"move_manager_folder",
     " Moves the manager's settings and cache folder into `<parent>/Tovrin`, or back to\n the "
     "default location when `parent` is `None`. Restart the app afterwards (`restart_app`)."},
    {"change_profile",
     " Switches, creates (switching to a new name), renames or deletes a game profile."},
    {"update_more_preferences", ""},
    {"app_info", " App name and version for the title bar and About box."},
    {"open_known_folder", " Opens one of the detected folders in the system file manager."},
    {"reveal_mod", " Shows a mod's file or folder in the system file manager."},
    {"open_mod_website", " Opens a mod's website. Only http(s) links are allowed."},
    {"cancel_launch",
     " Stops a launch that is still getting ready (backups). Too late once the game is starting."},
    {"restart_app", " Restarts the manager (after moving its folder)."},
    {"cancel_updates", " Stops queued updates after the current download chunk."},
    {"open_url",
     " Opens an http(s) link (Mod DB pages, links inside descriptions) in the default browser."},
    {"log_from_ui",
     " Writes a message from the window's own code (script errors, crashes of a page) to the "
     "log."},
};

TEST(CommandRegistry, DeclaredCommandsFollowTheTableInOrder) {
    TypeCollection types;
    const auto commands = declared_commands();
    const auto records = export_command_types(commands, types);
    // Records and commands are read with the same index below, so a difference in length has to
    // stop the test before the loop.
    ASSERT_EQ(records.size(), commands.size());

    // A cursor that only moves forward. If app_info is followed by list_mods, the search starts at
    // row 1, skips rows 1 to 6 and stops at row 7. Were open_known_folder (row 6) declared after
    // that, the search would start at row 8, reach the end and fail.
    const auto* next = std::begin(command_table);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command& command = commands[i];
        // Starting from the cursor instead of the beginning is what turns a lookup by name into a
        // check of the order.
        next = std::find_if(next, std::end(command_table),
                            [&](const TableEntry& e) { return e.name == command.name; });
        // Has to be an ASSERT, since the lines below read through next and the end of the table
        // must not be dereferenced.
        ASSERT_NE(next, std::end(command_table))
            << command.name << " is not in the table, or out of its order";
        // Compares two yes-or-no answers, so a command fails both when it is quick against the
        // table and when it is not quick although the table says so.
        EXPECT_EQ(command.runs == Runs::quick, next->quick) << command.name;
        // The exported record must agree with the way the command runs: one that runs in place is
        // synchronous for the page, the others are not.
        EXPECT_EQ(records[i].asynchronous, !next->quick) << command.name;
        EXPECT_EQ(records[i].binding.name, command.name);
        // The level is stored in the declaration and also derived from the name by
        // invoke_log_level; the two have to give the same answer for each command.
        EXPECT_EQ(command.log_level, log::invoke_log_level(command.name)) << command.name;
        // Only commands with an entry in command_docs have their text compared, character by
        // character, including the leading space. A command without an entry passes unchecked,
        // while an entry with an empty text demands an empty doc.
        if (const auto doc = command_docs.find(command.name); doc != command_docs.end()) {
            EXPECT_EQ(command.doc, doc->second) << command.name;
        }
        // Shows that the application's dispatcher was built with this command too, not just that
        // the declaration exists.
        EXPECT_TRUE(app_dispatcher().log_level_of(command.name).has_value()) << command.name;
        // Steps past the row just matched. Without it, a command declared twice in a row would
        // match the same row again and go unnoticed.
        ++next;
    }
    // The counterpart to the check in the loop: an unknown name gives no level, so having one
    // really does mean that the command is registered.
    EXPECT_FALSE(app_dispatcher().log_level_of("no_such_command").has_value());
}

TEST(CommandRegistry, ARecordListsTheNamedArgumentsAndTheResultOnly) {
    // Four local declarations, one for each form of result: a Result with a value, a Result with
    // Ok, a plain value and nothing. They reuse names of real commands but do not come from the
    // registry. In the first, state_param and app_param stand before and between the named
    // arguments, to show that their position does not disturb the list.
    const std::vector<Command> commands = {
        command("set_modlist_icon", " Sets the icon.", Runs::task, log::Level::Info, state_param,
                arg<std::string>("id"), arg<std::optional<std::string>>("icon"), app_param,
                arg<std::vector<std::string>>("mod_ids"),
                [](AppState&, std::string, std::optional<std::string>, AppHandle&,
                   std::vector<std::string>) -> Result<DetectedPath, AppError> {
                    return DetectedPath{};
                }),
        command("open_url", "", Runs::quick, log::Level::Debug, arg<std::string>("url"),
                [](std::string) -> Result<Ok, AppError> { return ok_status; }),
        command("app_info", "", Runs::quick, log::Level::Debug, [] { return std::uint32_t{1}; }),
        command("cancel_launch", "", Runs::quick, log::Level::Debug, state_param, [](AppState&) {}),
    };
    TypeCollection types;
    const auto records = export_command_types(commands, types);
    // The checks below index up to records[3], so a shorter list must end the test here.
    ASSERT_EQ(records.size(), 4u);

    const CommandBinding& icon = records[0].binding;
    EXPECT_EQ(icon.doc, " Sets the icon.");
    std::vector<std::string> names;
    for (const auto& [name, type] : icon.arguments) names.push_back(name);
    // The handler takes five parameters, but the page supplies only these three; the state and the
    // app handle are filled in on the manager's side and must not show up in the bindings. The
    // named ones keep their declared order.
    EXPECT_EQ(names, (std::vector<std::string>{"id", "icon", "mod_ids"}));
    // An optional argument stays in the list and has its type marked as nullable, instead of being
    // left out.
    EXPECT_TRUE(std::holds_alternative<NullableType>(icon.arguments[1].second.kind));
    EXPECT_TRUE(std::holds_alternative<ListType>(icon.arguments[2].second.kind));
    // The Result return type makes the page handle an error as well as a value.
    EXPECT_EQ(icon.result, CommandResultKind::ValueOrError);
    EXPECT_TRUE(records[0].asynchronous);

    const CommandBinding& url = records[1].binding;
    // Ok carries no data, yet the call can still fail, so it counts as a value or an error and not
    // as None. The value is exported as a tuple without elements.
    EXPECT_EQ(url.result, CommandResultKind::ValueOrError);
    // Checked with ASSERT because std::get in the next line throws when the variant holds another
    // type.
    ASSERT_TRUE(std::holds_alternative<TupleType>(url.value.kind));
    EXPECT_TRUE(std::get<TupleType>(url.value.kind).elements.empty());
    EXPECT_FALSE(records[1].asynchronous);

    // The handler returns a bare number and no Result, so there is no error for the page to
    // handle.
    EXPECT_EQ(records[2].binding.result, CommandResultKind::Value);
    EXPECT_TRUE(records[2].binding.arguments.empty());
    // A void handler has neither value nor error. Its only parameter is the state, which leaves
    // the argument list empty.
    EXPECT_EQ(records[3].binding.result, CommandResultKind::None);
    EXPECT_TRUE(records[3].binding.arguments.empty());

    // Named types in the order of first use, each once: the result's types, then AppError.
    std::vector<std::string> registered;
    for (const auto* type : types.in_registration_order()) registered.push_back(type->name);
    // PathSource appears in no signature above; it is registered through DetectedPath, directly
    // after it and before AppError. AppError is used by two of the commands but listed once, and
    // built-in types such as strings and numbers get no entry.
    EXPECT_EQ(registered, (std::vector<std::string>{"DetectedPath", "PathSource", "AppError"}));
}

TEST(CommandRegistry, TheBindingsCarryTheEventsSortedByKey) {
    const std::string text = export_bindings();
    // Searched for as one unbroken block from the opening brace to the closing one, so an added,
    // missing or reordered event makes the search fail. Each key is the event name in camel case,
    // as backup-progress gives backupProgress. Sorting goes by key, which puts modlistProgress
    // before modsChanged, since l comes before s.
    const std::string expected =
        "export const eventBindings = {\n"
        "    backupProgress: eventHandle<BackupProgress>(\"backup-progress\"),\n"
        "    launchProgress: eventHandle<LaunchProgress>(\"launch-progress\"),\n"
        "    modlistProgress: eventHandle<ModlistProgress>(\"modlist-progress\"),\n"
        "    modsChanged: eventHandle<ModsChanged>(\"mods-changed\"),\n"
        "    updateProgress: eventHandle<UpdateProgress>(\"update-progress\"),\n"
        "};\n";
    // The whole generated text is printed on failure, because a failed search alone does not show
    // which line differs.
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    // The type has to match what the watcher handler sends with mods-changed, which is a null
    // payload.
    EXPECT_NE(text.find("export type ModsChanged = null;"), std::string::npos);
}

}  // namespace
}  // namespace tovrin::app::testing
