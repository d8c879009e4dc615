// The commands that connect the page with the desktop and the shell: `app_info`,
// `open_known_folder`, `reveal_mod`, `open_mod_website`, `open_url`, `restart_app`,
// `cancel_launch`, `cancel_updates` and `log_from_ui`. All of them are quick: the dispatcher runs
// them in place, on the thread that delivers the page's calls (the window's event loop), so each
// does a few short steps only.
//
// Opening and revealing go through the application handle's opener; the page never hands over
// a path: folders are named by KnownFolder, mods by their key in the installed-mods cache, and
// only web links are opened by address (web_links.h). The only locks taken are those of the
// caches read (the environment through current_environment, the mods through
// find_installed_mod). Every failure is an AppError with the texts below, or, for the links, the
// opener's reason alone; nothing changes on disk but the manager's own folders that
// open_known_folder creates.
#pragma once

#include <string>
#include <string_view>

#include "app/bridge/command.h"
#include "app/bridge/command_context.h"
#include "app/bridge/error.h"
#include "app/commands/shell/shell_types.h"
#include "app/state/app_state.h"
#include "core/result.h"

namespace tovrin::app {

// The package information of the handle.
AppInfo app_info(const AppHandle& app);

// Opens the folder `folder` of the current environment (known_folders.h); for appLogFile the
// newest manager log file, or the log folder when it holds none. Creates the manager's own
// folders first (a failure to create is ignored and shows up in the existence check). Fails with
// "That folder hasn't been found yet.", "The folder doesn't exist: {path}" or
// "Could not open {path}: {reason}".
Result<Ok, AppError> open_known_folder(const AppHandle& app, AppState& state, KnownFolder folder);

// Shows the installed mod `key` (its file or folder, made absolute against the current folder)
// selected in the file manager. Fails with find_installed_mod's text or
// "Could not show {source path}: {reason}".
Result<Ok, AppError> reveal_mod(const AppHandle& app, AppState& state, std::string key);

// Opens the website of the installed mod `key` (mod_website_link) in the default browser. Fails
// with find_installed_mod's text, "This mod has no website link." or the opener's reason alone.
Result<Ok, AppError> open_mod_website(const AppHandle& app, AppState& state, std::string key);

// Opens a web link (url_to_open) in the default browser. Fails with "Only web links can be
// opened." or the opener's reason alone.
Result<Ok, AppError> open_url(const AppHandle& app, std::string url);

// Asks the shell to restart the manager (request_restart); the page gets no answer. Does nothing
// where no restarter is installed (the devtool).
void restart_app();

// Sets launch_cancel: a launch still getting ready stops at its next step.
void cancel_launch(AppState& state);

// Sets update_cancel: running downloads stop after their current chunk. Every operation that
// downloads clears the flag when it starts, so a request while none runs changes nothing later.
void cancel_updates(AppState& state);

// Writes page_log_message(message) with target `tovrin_ui` at ERROR, WARN or INFO, when that
// level passes the log's filter.
void log_from_ui(UiLogLevel level, std::string message);

Command app_info_command();
Command open_known_folder_command();
Command reveal_mod_command();
Command open_mod_website_command();
Command cancel_launch_command();
Command restart_app_command();
Command cancel_updates_command();
Command open_url_command();
Command log_from_ui_command();

}  // namespace tovrin::app
