// The installed-mods cache of the application state, and the operations every command that shows
// or changes the installed mods works through: one rescan that fills the cache, and the readers
// that build a reply or find one mod from it.
//
// refresh_mods_cache holds the state's refresh_lock for its whole run, so rescans, switches and
// deletions never interleave; the cache's own write lock is taken only to swap the finished scan
// in, so readers (commands, icon requests, the watcher) never wait for a scan. The first refresh of
// the process that gets as far as the scan also clears away what interrupted installs left in the
// mod folders and the temporary files that writers of clientsettings.json killed mid-write left
// in the data folder (once per process, through the state's extract_cleanup_done flag), and logs
// one warning per tidy-up under `tovrin_app::state`. The records, texts and icons a refresh
// replaces are freed by a task queued on the oneTBB pool, so the refresh returns without waiting
// for it.
//
// Every operation blocks its thread on file work (the readers only to read clientsettings.json);
// errors are the texts the page is shown.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.h"
#include "core/mods/installed_mod.h"
#include "core/mods/mod_list.h"
#include "core/mods/mod_list_text.h"
#include "core/result.h"

namespace tovrin::app {

// Rescans the installed mods and replaces the cache (mods, search paths and icons together);
// returns the new search paths. Fails, leaving the cache as it was, with "Data folder not found.
// Set it in Settings." or with the text of a clientsettings.json that exists but cannot be read.
// Calls from several threads run one after another.
Result<std::vector<std::filesystem::path>, std::string> refresh_mods_cache(AppState& state);

// The reply of the listing commands from the cache as it is (no scan): the cached mods and search
// paths, the data folder, and whether clientsettings.json was found (false also when it cannot be
// read). Fails only when there is no data folder.
Result<mods::ModList, std::string> cached_mod_list(AppState& state);

// The same reply with the records as their texts, shared with the cache (written from the
// cached records when the cache holds no texts for them).
Result<mods::ModListText, std::string> cached_mod_list_text(AppState& state);

// A copy of the cached mod whose key equals `key` byte for byte; else fails with "That mod is no
// longer installed. The list will refresh.".
Result<mods::InstalledMod, std::string> find_installed_mod(const AppState& state,
                                                           std::string_view key);

// refresh_mods_cache, then cached_mod_list; the first error is the result.
Result<mods::ModList, std::string> list_mods_blocking(AppState& state);

// refresh_mods_cache, then cached_mod_list_text; the first error is the result.
Result<mods::ModListText, std::string> list_mods_text_blocking(AppState& state);

// The scan's folders that the leftover clean-up may tidy: every search path except those inside
// the game folder (compared component by component), in their order.
std::vector<std::filesystem::path> folders_to_clean(
    const std::vector<std::filesystem::path>& search_paths,
    const std::optional<std::filesystem::path>& game_folder);

}  // namespace tovrin::app
