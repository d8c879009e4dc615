/*
 * Fills and replaces the cached environment and answers folder questions from copies of it.
 * Detection works outside the cache's lock, so a generation counter, raised by store_environment,
 * tells a plain reload that settings were stored meanwhile. A reload after a settings change skips
 * that check, since its result is itself the newest change. The folder accessors go through
 * current_environment, so a call on an empty cache pays for a detection.
 */
#include "app/state/environment_cache.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/state/environment_summary.h"
#include "core/environment/detect.h"
#include "core/platform/manager_dir.h"
#include "core/settings/settings_file.h"

namespace tovrin::app {

namespace {

std::uint64_t settings_generation(const AppState& state) {
    return state.environment_cache.read(
        [](const EnvironmentCache& cache) { return cache.settings_generation; });
}

// Loads the settings and detects, without touching the cache.
DetectedEnvironment detect_from_settings_file(const AppState& state) {
    const ManagerDirLocation manager_dir = resolve_manager_dir(state.platform_folders);
    std::vector<std::string> warnings;
    auto loaded = load_settings(manager_dir.path);
    Settings settings;
    if (loaded.ok()) {
        settings = std::move(loaded).value();
    } else {
        warnings.push_back(fmt::format("Could not read the settings file, using defaults: {}",
                                       loaded.error().text()));
        settings = default_settings();
    }
    return detect_environment(state.platform_folders, settings, std::move(warnings));
}

// Stores `environment` unless a settings change reached the cache after `seen` was read.
bool store_unless_superseded(AppState& state, const DetectedEnvironment& environment,
                             std::uint64_t seen) {
    return state.environment_cache.write([&](EnvironmentCache& cache) {
        // Check and store share one write lock, so no settings change can slip in between. With
        // `seen` at 4 and the counter at 5 the result is dropped; with both at 4 it is stored and
        // the counter stays at 4, so plain reloads do not reject one another.
        if (cache.settings_generation != seen) return false;
        cache.environment = environment;
        return true;
    });
}

}  // namespace

DetectedEnvironment current_environment(AppState& state) {
    auto cached = state.environment_cache.read(
        [](const EnvironmentCache& cache) { return cache.environment; });
    // The lock is free again between this read and the reload, so several callers that find the
    // cache empty may each run a detection.
    if (cached) return std::move(*cached);
    return reload_environment(state);
}

DetectedEnvironment reload_environment(AppState& state) {
    for (;;) {
        // Must be read before the settings file. Read afterwards, the counter could already
        // include a change that the loaded settings lack, and the older settings would be stored.
        const std::uint64_t seen = settings_generation(state);
        DetectedEnvironment environment = detect_from_settings_file(state);
        if (store_unless_superseded(state, environment, seen)) {
            log_environment_summary(environment);
            return environment;
        }
        // A settings change was stored while this detection ran: detect again from the file it
        // wrote.
    }
}

DetectedEnvironment reload_environment_after_settings_change(AppState& state) {
    DetectedEnvironment environment = detect_from_settings_file(state);
    store_environment(state, environment);
    log_environment_summary(environment);
    return environment;
}

void store_environment(AppState& state, DetectedEnvironment environment) {
    state.environment_cache.write([&](EnvironmentCache& cache) {
        cache.environment = std::move(environment);
        // Raised under the same write lock as the store, so no reader sees the new environment
        // with the old generation.
        ++cache.settings_generation;
    });
}

Result<DataFolder, std::string> data_folder(AppState& state) {
    const DetectedEnvironment environment = current_environment(state);
    if (!environment.data_dir || !environment.data_dir->exists) {
        return Err{std::string(data_folder_not_found_text)};
    }
    DataFolder folders{environment.data_dir->path, std::nullopt};
    // The game folder is passed on without a look at its `exists` flag, unlike the data folder
    // above.
    if (environment.game_dir) folders.game_dir = std::filesystem::path(environment.game_dir->path);
    return folders;
}

std::filesystem::path manager_folder(AppState& state) {
    return current_environment(state).manager_dir.path;
}

std::filesystem::path manager_folder_path(AppState& state) { return manager_folder(state); }

std::string error_message(const CoreError& error) { return error.text(); }

}  // namespace tovrin::app
