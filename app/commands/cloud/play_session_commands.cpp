/*
 * Turns long sessions found in the game's logs into a question about the active mods, and takes
 * the answer. A check counts twice: first on a copy of the usage, to learn whether anything is
 * new, then on the current settings inside commit_settings. A check that finds nothing new
 * therefore saves nothing, except the first scan, which must record that it took place.
 */
#include "app/commands/cloud/play_session_commands.h"

#include "app/bridge/command_declaration.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/state/commit_settings.h"
#include "app/state/environment_cache.h"
#include "core/mods/status.h"
#include "core/sessions/play_sessions.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace {

// The active, versioned, non-built-in mods of the last listing. A process that has listed
// nothing yet (the devtool, say) scans first, so its sessions still name their mods.
std::vector<mods::InstalledMod> installed_mods(AppState& state) {
    // The refresh result is dropped on purpose: after a failed scan the snapshot is returned as it
    // stands, and the check goes on.
    if (mods_snapshot(state).empty()) (void)refresh_mods_cache(state);
    return mods_snapshot(state);
}

// Ids and versions are trimmed before use, so " 1.2.0 " is passed on as "1.2.0", and a mod whose
// version is only spaces is left out.
std::vector<sessions::ActiveMod> active_mods(const std::vector<mods::InstalledMod>& installed) {
    std::vector<sessions::ActiveMod> active;
    for (const auto& mod : installed) {
        const auto id = trim_white_space(mod.modId);
        if (!mod.isActive || id.empty() || mods::is_builtin_game_mod_id(id)) continue;
        if (!mod.version || is_blank(*mod.version)) continue;
        active.push_back({std::string(id), std::string(trim_white_space(*mod.version))});
    }
    return active;
}

}  // namespace

Result<sessions::UsagePrompt, AppError> check_play_sessions(AppState& state) {
    const auto environment = current_environment(state);
    const auto& settings = environment.settings;
    // Tracking switched off or an undetected game version gives an empty prompt, not an error.
    if (!settings.mod_usage_tracking || !environment.game_version) return sessions::UsagePrompt{};
    const auto folder = data_folder(state);
    if (!folder) return sessions::UsagePrompt{};
    const auto starts = sessions::scan_long_sessions(folder->data_dir / "Logs");
    const auto installed = installed_mods(state);
    const auto active = active_mods(installed);
    const auto& game_version = *environment.game_version;

    // A copy for the trial count; the settings themselves change only in the commit below.
    auto snapshot = settings.mod_usage;
    const bool first_scan = !settings.mod_usage_scanned;
    const auto counted =
        sessions::apply_long_sessions(snapshot, starts, !first_scan, active, game_version);
    // The prompt is still built from the earlier usage, so a question not yet answered comes up
    // again.
    if (!first_scan && counted == 0) return sessions::usage_prompt(snapshot, installed);

    auto saved = commit_settings(state, [&](Settings& current) {
        // Passes the flag as it is under the lock, not first_scan, because another check may have
        // committed since the snapshot was read. The flag is set only after this call has used its
        // old value.
        sessions::apply_long_sessions(current.mod_usage, starts, current.mod_usage_scanned,
                                      active, game_version);
        current.mod_usage_scanned = true;
    });
    if (!saved) return Err{saved.error()};
    // Built from the saved settings, so an answer given during the scan is already taken into
    // account.
    return sessions::usage_prompt(saved->settings.mod_usage, installed);
}

Result<Ok, AppError> answer_play_sessions(AppState& state, std::vector<std::string> keys,
                                          bool stop) {
    auto saved = commit_settings(state, [&](Settings& settings) {
        auto& usage = settings.mod_usage;
        for (const auto& key : keys) usage.mods.erase(key);
        // The session count belongs to the mods still waiting for an answer. With "a" and "b"
        // stored, answering "a" keeps the count; answering both sets it to 0.
        if (usage.mods.empty()) usage.long_sessions = 0;
        // Stopping discards the whole usage, whatever keys were sent. mod_usage_scanned lies
        // outside it and keeps its value.
        if (stop) {
            settings.mod_usage_tracking = false;
            usage = UsageState{};
        }
    });
    if (!saved) return Err{saved.error()};
    return Ok{};
}

Command check_play_sessions_command() {
    return command("check_play_sessions", "", Runs::task, log::Level::Debug, state_param,
                   &check_play_sessions);
}

Command answer_play_sessions_command() {
    return command("answer_play_sessions", "", Runs::task, log::Level::Info, state_param,
                   arg<std::vector<std::string>>("keys"), arg<bool>("stop"),
                   &answer_play_sessions);
}

}  // namespace tovrin::app
