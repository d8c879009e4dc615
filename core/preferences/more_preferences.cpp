/*
 * Vets a settings-page patch and then writes it, as two separate steps. The check changes nothing
 * and the write repeats none of its tests, so a caller must run the check first and stop on a
 * refusal.
 */
#include "core/preferences/more_preferences.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "core/settings/full_path.h"
#include "core/settings/settings_edit.h"

namespace tovrin {

namespace {

constexpr std::array<std::string_view, 4> known_themes = {"darkVs", "dark", "light", "custom"};

}  // namespace

bool is_known_theme(std::string_view theme) {
    for (std::string_view known : known_themes) {
        if (theme == known) return true;
    }
    return false;
}

std::optional<std::string_view> check_more_preferences(const MorePreferences& patch) {
    if (patch.theme && !is_known_theme(*patch.theme)) return unknown_theme_text;
    // An absent or blank location skips both folder tests, since blank stands for the default
    // location.
    if (const auto location = trimmed_optional_text(patch.data_backup_location)) {
        // This comes before the disk lookup because a relative path would be resolved against the
        // process's current directory.
        if (!is_full_path(*location)) return not_full_path_text;
        // With an error code the lookup reports failure as false instead of throwing, so an
        // unreadable path gets the same refusal as a missing one.
        std::error_code error;
        if (!std::filesystem::is_directory(*location, error)) return backup_folder_missing_text;
    }
    return std::nullopt;
}

bool holds_nul(const MorePreferences& patch) {
    return patch.data_backup_location &&
           patch.data_backup_location->find('\0') != std::string::npos;
}

void apply_more_preferences(const MorePreferences& patch, Settings& settings) {
    if (patch.theme) settings.theme = *patch.theme;
    if (patch.verbose_logging) settings.verbose_logging = *patch.verbose_logging;
    if (patch.auto_data_backups) settings.auto_data_backups = *patch.auto_data_backups;
    if (patch.max_data_backups) settings.max_data_backups = *patch.max_data_backups;
    if (patch.data_backup_location) {
        // The check keeps its trimmed text to itself, so the text is trimmed again here before it
        // is stored.
        settings.data_backup_location = trimmed_optional_text(patch.data_backup_location);
    }
}

}  // namespace tovrin
