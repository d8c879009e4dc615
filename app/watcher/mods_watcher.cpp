/*
 * Registers the mod folders and the data folder with one debounced watcher, and tells later
 * whether that set still matches the folders on disk. The list stored at the start is what the
 * later comparison relies on, so it holds only folders whose registration succeeded.
 */
#include "app/watcher/mods_watcher.h"

#include <system_error>

#include "app/logging/log.h"
#include "core/core_error.h"
#include "core/fsutil.h"

namespace tovrin::app {

namespace fs = std::filesystem;

namespace {

bool is_existing_directory(const fs::path& path) {
    // The error-code overload turns an unreadable or absent path into false instead of an
    // exception.
    std::error_code error;
    return fs::is_directory(path, error);
}

bool same_components(const fs::path& a, const fs::path& b) {
    return path_comparison_key(a, current_os()) == path_comparison_key(b, current_os());
}

}  // namespace

Result<ModsWatcher, std::string> start_mods_watcher(const std::vector<fs::path>& search_paths,
                                                    const fs::path& data_folder,
                                                    DebouncedWatcher::Handler handler) {
    // The thread runs from here on, so `handler` may be called while folders are still being
    // registered and must be ready beforehand.
    auto debouncer = DebouncedWatcher::start(kModsWatchTimeout, kModsWatchTick, std::move(handler));
    if (!debouncer) return Err{std::move(debouncer).error()};
    ModsWatcher watcher{std::move(*debouncer), {}};
    for (const fs::path& folder : search_paths) {
        if (!is_existing_directory(folder)) continue;
        if (auto watched = watcher.debouncer->watch(folder, WatchMode::Recursive); !watched) {
            log::warn("tovrin_app::watcher", "Not watching {} for changes: {}", path_text(folder),
                      watched.error());
            continue;
        }
        watcher.watched.push_back(folder);
    }
    // If the data folder was already registered as a search folder, adding it alone does not end
    // its recursive watch.
    if (is_existing_directory(data_folder) &&
        watcher.debouncer->watch(data_folder, WatchMode::NonRecursive))
        watcher.watched.push_back(data_folder);
    return watcher;
}

bool watches_same_folders(const ModsWatcher& watcher, const std::vector<fs::path>& search_paths,
                          const fs::path& data_folder) {
    std::vector<const fs::path*> watched;
    for (const fs::path& folder : watcher.watched) {
        if (!same_components(folder, data_folder)) watched.push_back(&folder);
    }
    std::vector<const fs::path*> wanted;
    for (const fs::path& folder : search_paths) {
        if (is_existing_directory(folder)) wanted.push_back(&folder);
    }
    // Equal sizes also keep the indexing below in range. If B was absent at the start, [A] is
    // stored; once B exists, [A, B] is wanted and the answer is false.
    if (watched.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < watched.size(); ++i) {
        if (!same_components(*watched[i], *wanted[i])) return false;
    }
    return true;
}

}  // namespace tovrin::app
