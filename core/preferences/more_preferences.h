// MorePreferences: the patch by which the settings page changes the colour theme, detailed
// logging and the automatic data-folder backups. Every field is optional; an absent field (or
// null on the wire) leaves its setting unchanged. The custom palette is not part of it.
//
// check_more_preferences refuses a patch before anything is changed (a theme other than the four
// names, matched exactly; a backup location that, trimmed, is neither blank nor an existing
// folder, links followed); apply_more_preferences then writes the present fields into a copy of
// the settings, a blank backup location meaning the default location (none). Pure apart from the
// one folder check; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/describe/describe.h"
#include "core/settings/settings.h"

namespace tovrin {

struct MorePreferences {
    std::optional<std::string> theme;
    std::optional<bool> verbose_logging;
    std::optional<bool> auto_data_backups;
    std::optional<std::uint32_t> max_data_backups;
    std::optional<std::string> data_backup_location;
};

inline constexpr std::string_view unknown_theme_text = "Unknown theme.";
inline constexpr std::string_view backup_folder_missing_text = "That folder doesn't exist.";

// Whether `theme` is one of "darkVs", "dark", "light", "custom".
bool is_known_theme(std::string_view theme);

// The refusal of `patch`, if any: unknown_theme_text first, then not_full_path_text
// (core/settings/full_path.h) for a backup location that is not a full path, then
// backup_folder_missing_text.
std::optional<std::string_view> check_more_preferences(const MorePreferences& patch);

// Whether the patch's one path, the backup location, holds a NUL character. The command bridge
// refuses such a patch as it refuses every path argument (found by argument-dependent lookup).
bool holds_nul(const MorePreferences& patch);

// Writes the present fields of `patch` into `settings`, in field order.
void apply_more_preferences(const MorePreferences& patch, Settings& settings);

template <>
inline constexpr auto describe<MorePreferences> = desc::record(
    "MorePreferences",
    desc::doc("Theme, logging and data-backup preferences; null leaves a setting unchanged."),
    desc::field("theme", &MorePreferences::theme,
                desc::doc("One of \"darkVs\", \"dark\", \"light\", \"custom\".")),
    desc::field("verboseLogging", &MorePreferences::verbose_logging),
    desc::field("autoDataBackups", &MorePreferences::auto_data_backups),
    desc::field("maxDataBackups", &MorePreferences::max_data_backups),
    desc::field("dataBackupLocation", &MorePreferences::data_backup_location,
                desc::doc("A folder that must exist; the empty text returns to the default "
                          "location.")));

}  // namespace tovrin
