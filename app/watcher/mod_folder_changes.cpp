/*
 * Filters watcher batches down to the paths that count and decides whether what remains is only an
 * expected rewrite of the settings file. A batch goes through `changed_paths` first; its result
 * and the instant held by `QuietDeadline` are what `is_quiet_batch` judges.
 */
#include "app/watcher/mod_folder_changes.h"

#include <algorithm>
#include <string>

#include "core/clientsettings/client_settings.h"
#include "core/fsutil.h"

namespace tovrin::app {

namespace fs = std::filesystem;

namespace {

// `folder_key` must come from `path_comparison_key` as well; callers compute it once and reuse it
// for each path.
bool directly_in(const fs::path& path, const std::string& folder_key) {
    return path_comparison_key(path.parent_path(), current_os()) == folder_key;
}

bool is_client_settings_file(const fs::path& path) {
    return path.filename() == kClientSettingsFileName;
}

}  // namespace

std::vector<fs::path> changed_paths(const WatchBatch& batch, const fs::path& data_folder) {
    const auto* events = std::get_if<std::vector<WatchEvent>>(&batch);
    if (events == nullptr) return {};
    const std::string data_key = path_comparison_key(data_folder, current_os());
    std::vector<fs::path> paths;
    for (const WatchEvent& event : *events) {
        if (event.kind == WatchEventKind::Access) continue;
        for (const fs::path& path : event.paths) {
            // With data folder /d, "/d/clientsettings.json" and "/d/Mods/a.zip" are kept, while
            // "/d/other.tmp" is dropped.
            if (directly_in(path, data_key) && !is_client_settings_file(path)) continue;
            paths.push_back(path);
        }
    }
    return paths;
}

bool is_quiet_batch(const std::vector<fs::path>& paths, const fs::path& data_folder,
                    std::optional<std::chrono::steady_clock::time_point> deadline,
                    std::chrono::steady_clock::time_point now) {
    if (!deadline || !(now < *deadline)) return false;
    const std::string data_key = path_comparison_key(data_folder, current_os());
    // An empty list satisfies this, so a batch with nothing left counts as quiet inside the
    // window.
    return std::all_of(paths.begin(), paths.end(), [&](const fs::path& path) {
        return directly_in(path, data_key) && is_client_settings_file(path);
    });
}

void QuietDeadline::suppress(std::chrono::steady_clock::time_point now) {
    const std::lock_guard lock(mutex_);
    // Replaces the earlier deadline rather than adding to it: calls at 10 s and 11 s leave 13 s.
    deadline_ = now + kWatcherQuietWindow;
}

std::optional<std::chrono::steady_clock::time_point> QuietDeadline::deadline() const {
    const std::lock_guard lock(mutex_);
    return deadline_;
}

}  // namespace tovrin::app
