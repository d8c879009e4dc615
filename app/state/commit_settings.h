// commit_settings: the one procedure by which the manager changes its settings. Every command
// that changes settings, in any module, goes through it.
//
// Under settings_lock (held from reading the cached settings until the cache is up to date) it
// copies the cached settings, applies the change to the copy, saves the settings file, and then
// either patches the cached environment with the saved settings (when the detection key is
// unchanged; every detected value stays as it was) or detects again from the saved file. So
// settings changes happen one at a time and each starts from the settings the previous one left.
//
// Before the save, a settings file that does not load is kept beside itself (the save would
// replace it with the defaults the manager runs on meanwhile); the note about the copy is logged
// as a warning (target `tovrin_app::state`), and when the copy cannot be made nothing is saved.
// A failed save changes neither the file (written atomically) nor the cache, and fails with the
// core error's text.
//
// Lock order: settings_lock, then the environment cache's lock, taken and released inside for
// each copy in or out. The change runs under settings_lock and must not take it again or wait
// for other tasks. Blocks on file work; call it from a command's task.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/platform/os.h"
#include "core/result.h"
#include "core/settings/settings.h"

namespace tovrin::app {

// Edits the copy of the settings in place; it has no failure of its own (a command that may
// refuse records its refusal and reports it after commit_settings returns).
using SettingsChange = std::function<void(Settings& settings)>;

Result<DetectedEnvironment, AppError> commit_settings(AppState& state,
                                                      const SettingsChange& change);

// The three values of the settings that detection depends on: the data and game folder choices
// (trimmed; none when absent or blank) and the active profile's name.
struct DetectionKey {
    std::optional<std::string> data_directory;
    std::optional<std::string> game_directory;
    std::string active_profile;
};

DetectionKey detection_key(const Settings& settings);

// Whether two keys need the same detection: both folder choices equal (both none, or both the
// same path compared lexically by the rules of `os`, path_comparison_key of core/fsutil.h) and
// the profile names identical byte for byte.
bool same_detection_key(const DetectionKey& a, const DetectionKey& b, Os os);

}  // namespace tovrin::app
