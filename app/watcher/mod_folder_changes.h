// What a batch of the mod-folder watcher means for the page: which changed paths count, and
// whether the batch is only the manager's own rewrite of "clientsettings.json" while its quiet
// window is open. The handler that emits "mods-changed" builds on these; the quiet deadline
// lives in the application state, set by every switch of mods that saved the file.
//
// Pure functions, and a deadline under its own mutex that any thread may set or read.
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "app/watcher/debounced_watcher.h"

namespace tovrin::app {

inline constexpr std::chrono::seconds kWatcherQuietWindow{2};

// The paths of all events of the batch, in order, leaving out the events of the access kind and
// each path whose parent folder is `data_folder` unless its file name is exactly
// "clientsettings.json" (the data folder's other entries are the game's, and the temporary files
// of our own writes). An error batch gives nothing.
std::vector<std::filesystem::path> changed_paths(const WatchBatch& batch,
                                                 const std::filesystem::path& data_folder);

// True when every path is the data folder's "clientsettings.json" and `deadline` is set and
// `now` is strictly before it.
bool is_quiet_batch(const std::vector<std::filesystem::path>& paths,
                    const std::filesystem::path& data_folder,
                    std::optional<std::chrono::steady_clock::time_point> deadline,
                    std::chrono::steady_clock::time_point now);

// The instant until which a batch touching only "clientsettings.json" is held back. Unset at
// first; each suppress moves it to 2 seconds after `now`; it is never cleared and simply runs out.
class QuietDeadline {
public:
    void suppress(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
    std::optional<std::chrono::steady_clock::time_point> deadline() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
};

}  // namespace tovrin::app
