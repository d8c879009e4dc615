/*
 * Applies one settings change and keeps the settings file and the cached environment in step. The
 * change edits a copy, and both error returns come before the cache is written. Comparing the
 * detection key from before and after the change decides whether the cached environment is patched
 * or detected anew.
 */
#include "app/state/commit_settings.h"

#include <filesystem>
#include <mutex>
#include <utility>

#include "app/logging/log.h"
#include "app/state/environment_cache.h"
#include "core/fsutil.h"
#include "core/settings/settings_edit.h"
#include "core/settings/settings_file.h"

namespace tovrin::app {

namespace {

bool same_folder_choice(const std::optional<std::string>& a, const std::optional<std::string>& b,
                        Os os) {
    // With a side absent, the two match only when both are: none against none is the same choice,
    // none against a path is a change.
    if (!a || !b) return !a && !b;
    return path_comparison_key(*a, os, LeadingDot::Counts) ==
           path_comparison_key(*b, os, LeadingDot::Counts);
}

// Keeps an unreadable settings file before the save replaces it; the error stops the save.
Status keep_unreadable_file(const std::filesystem::path& manager_dir) {
    auto kept = keep_unreadable_settings_copy(manager_dir);
    if (!kept.ok()) return Err{std::move(kept).error()};
    if (*kept) log::warn(state_target, "{}", unreadable_settings_copy_note(**kept));
    return ok_status;
}

}  // namespace

DetectionKey detection_key(const Settings& settings) {
    return DetectionKey{trimmed_optional_text(settings.data_directory),
                        trimmed_optional_text(settings.game_directory), settings.active_profile};
}

bool same_detection_key(const DetectionKey& a, const DetectionKey& b, Os os) {
    return same_folder_choice(a.data_directory, b.data_directory, os) &&
           same_folder_choice(a.game_directory, b.game_directory, os) &&
           a.active_profile == b.active_profile;
}

Result<DetectedEnvironment, AppError> commit_settings(AppState& state,
                                                      const SettingsChange& change) {
    std::lock_guard settings_guard(state.settings_lock);
    DetectedEnvironment environment = current_environment(state);
    const std::filesystem::path manager_dir = environment.manager_dir.path;
    Settings settings = environment.settings;

    // Taken before `change` runs, because the change edits `settings` in place and the old folder
    // choices and profile would be lost.
    const DetectionKey before = detection_key(settings);
    change(settings);

    if (auto kept = keep_unreadable_file(manager_dir); !kept.ok()) {
        return Err{AppError(kept.error())};
    }
    if (auto saved = save_settings(manager_dir, settings); !saved.ok()) {
        return Err{AppError(saved.error())};
    }

    const DetectionKey after = detection_key(settings);
    // Turning offline mode on leaves the key equal, so the detected values are reused; choosing
    // another profile makes `active_profile` differ and detection runs again.
    if (!same_detection_key(before, after, state.platform_folders.os)) {
        return reload_environment_after_settings_change(state);
    }
    environment.settings = std::move(settings);
    // Storing also raises the settings generation, which makes a reload that began earlier drop
    // its result.
    store_environment(state, environment);
    return environment;
}

}  // namespace tovrin::app
