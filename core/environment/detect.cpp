/*
 * Finds the manager, data and game folders, each from an ordered series of sources.
 * detect_environment resolves the manager folder first, because the old configuration is read from
 * there; when its profile matches, that configuration becomes the second source for the data and
 * game searches, after the user's setting. Both searches append to one warnings list when a chosen
 * or old folder fails, then fall through to the next source. The old configuration is imported
 * last, into the copy of the settings that is returned.
 */
#include "core/environment/detect.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "core/core_error.h"
#include "core/environment/detect_candidates.h"
#include "core/environment/game_executable.h"
#include "core/environment/game_version.h"
#include "core/legacy_config/legacy_config.h"
#include "core/platform/manager_dir.h"
#include "core/text/ascii.h"
#include "core/settings/settings_edit.h"

namespace tovrin {

namespace {

using Path = std::filesystem::path;
using Warnings = std::vector<std::string>;

// The error_code overload answers false for a missing or unreadable path instead of throwing;
// is_file relies on the same.
bool is_folder(const Path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool is_file(const Path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// An empty result means that no choice was made, so the callers skip this source without a
// warning.
std::optional<Path> chosen_folder(const std::optional<std::string>& setting) {
    auto trimmed = trimmed_optional_text(setting);
    if (!trimmed) return std::nullopt;
    return Path(std::move(*trimmed));
}

// A data folder is recognised by the game's settings file or its mods folder.
bool looks_like_data_folder(const Path& folder) {
    return is_file(folder / "clientsettings.json") || is_folder(folder / "Mods");
}

std::optional<DetectedPath> detect_data_dir(const PlatformFolders& folders,
                                            const Settings& settings,
                                            const LegacyConfig* folder_legacy, Warnings& warnings) {
    // A folder named by the user or the old configuration only has to exist, so a still empty one
    // is accepted. Only the guessed candidates must look like a data folder.
    if (auto chosen = chosen_folder(settings.data_directory)) {
        if (is_folder(*chosen)) return make_detected_path(*chosen, PathSource::UserSetting);
        warnings.push_back(
            fmt::format("The data folder you chose no longer exists: {}", path_text(*chosen)));
    }
    if (folder_legacy && folder_legacy->data_directory) {
        const Path& old = *folder_legacy->data_directory;
        if (is_folder(old)) return make_detected_path(old, PathSource::LegacyConfig);
        warnings.push_back(fmt::format(
            "The data folder from your old settings no longer exists: {}", path_text(old)));
    }
    const auto candidates = data_folder_candidates(folders);
    for (const Path& candidate : candidates) {
        if (looks_like_data_folder(candidate))
            return make_detected_path(candidate, PathSource::Detected);
    }
    if (candidates.empty()) return std::nullopt;
    // Nothing was recognised, so the first candidate is offered untested and may not exist. This
    // ties the default to the order of data_folder_candidates.
    return make_detected_path(candidates.front(), PathSource::Default);
}

struct FoundGame {
    Path folder;
    Path executable;
    PathSource source;
};

// Existence is not enough for a game folder: without an executable it counts as not found,
// whichever source named it.
std::optional<FoundGame> game_in(Os os, const Path& folder, PathSource source) {
    auto executable = find_game_executable(os, folder);
    if (!executable) return std::nullopt;
    return FoundGame{folder, std::move(*executable), source};
}

std::optional<FoundGame> detect_game(const PlatformFolders& folders, const Settings& settings,
                                     const LegacyConfig* folder_legacy, Warnings& warnings) {
    const Os os = folders.os;
    if (auto chosen = chosen_folder(settings.game_directory)) {
        if (auto game = game_in(os, *chosen, PathSource::UserSetting)) return game;
        warnings.push_back(fmt::format(
            "No Vintage Story executable in the game folder you chose: {}", path_text(*chosen)));
    }
    if (folder_legacy && folder_legacy->game_directory) {
        const Path& old = *folder_legacy->game_directory;
        if (auto game = game_in(os, old, PathSource::LegacyConfig)) return game;
        warnings.push_back(
            fmt::format("No Vintage Story executable in the game folder from your old settings: {}",
                        path_text(old)));
    }
    for (const Path& candidate : game_folder_candidates(folders)) {
        if (auto game = game_in(os, candidate, PathSource::Detected)) return game;
    }
    // There is no default as for the data folder; game_dir, game_executable and game_version then
    // all stay empty.
    return std::nullopt;
}

}  // namespace

DetectedEnvironment detect_environment(const PlatformFolders& folders, const Settings& settings,
                                       Warnings warnings) {
    DetectedEnvironment environment;
    environment.os = folders.os;

    const ManagerDirLocation manager = resolve_manager_dir(folders);
    environment.manager_dir = make_detected_path(
        manager.path, manager.is_default ? PathSource::Default : PathSource::CustomPointer);

    std::optional<LegacyConfig> legacy;
    // A failed read adds a warning and leaves `legacy` empty, so detection goes on with the
    // settings and the usual places.
    if (auto read = read_legacy_config(manager.path); read.ok()) {
        legacy = std::move(read).value();
    } else {
        warnings.push_back(
            fmt::format("Could not read your old settings: {}", display_core_error(read.error())));
    }
    // Only a configuration of the current profile lends its folders.
    const LegacyConfig* folder_legacy =
        legacy && equals_ignoring_ascii_case(legacy->active_profile, settings.active_profile)
            ? &*legacy
            : nullptr;

    // Data is searched before the game, which fixes the order of their warnings.
    environment.data_dir = detect_data_dir(folders, settings, folder_legacy, warnings);
    if (auto game = detect_game(folders, settings, folder_legacy, warnings)) {
        environment.game_dir = make_detected_path(game->folder, game->source);
        environment.game_executable = path_text(game->executable);
        environment.game_version = read_game_version(game->folder);
    }

    environment.settings = settings;
    // The import runs for any configuration that was read, even one of another profile. It follows
    // the searches, which therefore work from the settings as passed in.
    if (legacy) {
        import_legacy_config(environment.settings, *legacy);
        environment.legacy_profile = legacy->active_profile;
    }
    environment.warnings = std::move(warnings);
    return environment;
}

}  // namespace tovrin
