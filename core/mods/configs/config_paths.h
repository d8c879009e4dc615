// The path rules of the mod configuration files: a relative path from the page (or from a
// modlist) becomes a path of plain segments under "ModConfig" that can never leave it or name a
// drive; the extension decides the syntax; the undo copies live in the manager folder.
//
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tovrin::mods {

inline constexpr std::string_view kModConfigFolder = "ModConfig";
inline constexpr std::string_view kNotInsideModConfig = "not inside the ModConfig folder";
// The largest configuration file read: real ones are a few KiB, and the reply that carries one
// (its text and its checked tree) is several times its size.
inline constexpr std::uint64_t kMaxConfigFileBytes = 4 * 1024 * 1024;

// The text trimmed, "\" read as "/", split at "/", empty and "." segments dropped, each segment
// made a safe file name (sanitize_file_name, fallback "_"). None for a ".." segment, a segment
// holding ":", or when no segment is left.
std::optional<std::filesystem::path> normalize_relative_path(std::string_view text);

// True (YAML) when the path's extension, lower-cased, is "yaml" or "yml".
bool config_kind_of(const std::filesystem::path& relative_path);

// The data folder's "ModConfig".
std::filesystem::path mod_config_folder(const std::filesystem::path& data_folder);

// Whether `normalized` (a result of normalize_relative_path) still names a place inside the data
// folder's ModConfig once links are followed (a link inside ModConfig, or a linked folder on the
// way, may lead anywhere). True when ModConfig does not exist yet (it has no links to follow) or
// the path cannot be resolved (it cannot be opened either; the reader reports why). Reads the
// file system.
bool stays_inside_mod_config(const std::filesystem::path& data_folder,
                             const std::filesystem::path& normalized);

// Where the undo copies are kept: manager folder / "Temp Cache" / "Config Backups".
std::filesystem::path config_undo_folder(const std::filesystem::path& manager_folder);

}  // namespace tovrin::mods
