// The watcher of the mod folders: the search folders of the last mods scan, watched recursively,
// and the data folder, watched for its direct entries (for "clientsettings.json"), with the
// debounce of 600 ms and a tick of 150 ms. The application keeps one in its watcher slot and
// replaces it when the folders change; releasing it stops its thread.
//
// Threads: made on the caller's thread (a command task); the handler runs on the watcher's own
// thread. Logs under `tovrin_app::watcher`.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/watcher/debounced_watcher.h"
#include "core/result.h"

namespace tovrin::app {

inline constexpr std::chrono::milliseconds kModsWatchTimeout{600};
inline constexpr std::chrono::milliseconds kModsWatchTick{150};

struct ModsWatcher {
    std::unique_ptr<DebouncedWatcher> debouncer;
    // The folders registered, in order: the search folders that could be watched, then the data
    // folder when it could be.
    std::vector<std::filesystem::path> watched;
};

// Makes the debounced watcher with `handler`, then registers each search folder that is an
// existing directory at this moment, recursively (a failure logs the warning "Not watching {}
// for changes: {}" and goes on), then the data folder, when it is an existing directory, alone (a
// failure is ignored). Fails with the watcher's own error when it cannot be made.
Result<ModsWatcher, std::string> start_mods_watcher(
    const std::vector<std::filesystem::path>& search_paths,
    const std::filesystem::path& data_folder, DebouncedWatcher::Handler handler);

// Whether `watcher` already watches what start_mods_watcher would watch now: its folders other
// than the data folder against the search folders that are existing directories at this moment,
// in the same order, paths compared component by component.
bool watches_same_folders(const ModsWatcher& watcher,
                          const std::vector<std::filesystem::path>& search_paths,
                          const std::filesystem::path& data_folder);

}  // namespace tovrin::app
