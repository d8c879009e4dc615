// The settings file "tovrin3-settings.json" in the manager folder: loading, saving, and keeping a
// copy of a file that does not load before a save replaces it.
//
// Contract:
// - load_settings never creates or changes a file; a missing file (or manager folder) gives
//   default_settings(). Every other failure names the settings file: Io when it cannot be read
//   or is not UTF-8, Parse with the reader's message (which names line and column) when its
//   content breaks the rules of core/settings/settings_json.h. Nothing of a failing file is used.
// - save_settings writes the whole file atomically: "tovrin3-settings.json.tmp" beside it, synced,
//   then renamed over the file with retries and the folder synced. The file is either the old one
//   or the new one. A settings file that is a link is written through it (the temporary file then
//   stands beside the link's target). It fails with Io at the manager folder (cannot be created),
//   the temporary file (cannot be written; it stays behind and the next save reuses it) or the
//   settings file (a link that cannot be read, the rename).
// - While the file does not load the manager runs on defaults, and a later save would replace the
//   unreadable file, profiles and favourites with it. So before saving, the one procedure that
//   saves settings calls keep_unreadable_settings_copy, which keeps the unreadable file beside
//   itself under a name the player can find; the caller logs unreadable_settings_copy_note.
// - No state and no lock: two saves must be kept apart by the caller (the settings lock of the
//   application state). Blocks on file input and output.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/core_error.h"
#include "core/result.h"
#include "core/settings/settings.h"

namespace tovrin {

inline constexpr std::string_view settings_file_name = "tovrin3-settings.json";
inline constexpr std::string_view settings_temp_file_name = "tovrin3-settings.json.tmp";

// manager_dir / "tovrin3-settings.json".
std::filesystem::path settings_file_path(const std::filesystem::path& manager_dir);

Result<Settings> load_settings(const std::filesystem::path& manager_dir);

Status save_settings(const std::filesystem::path& manager_dir, const Settings& settings);

// When the settings file exists and does not load (any failure but a missing file), copies its
// bytes unchanged to "tovrin3-settings.unreadable-YYYYMMDD-HHMMSS.json" (local time; "-2", "-3"…
// before ".json" when that name is taken) beside it, synced to the disk, and returns the copy's
// path. Nothing happens, and nothing is returned, when the file is missing or loads. Fails with
// Io when the copy cannot be made (the file cannot be read at all, or the copy not written); the
// caller must not save then, or the unreadable file would be lost.
Result<std::optional<std::filesystem::path>> keep_unreadable_settings_copy(
    const std::filesystem::path& manager_dir);

// The file name of such a copy made at local time `when`, without the "-N" of a taken name.
std::string unreadable_settings_copy_name(const std::tm& when);

// The line for the log after a copy was kept: "The settings file could not be read and will be
// replaced; its old content was kept in {copy}".
std::string unreadable_settings_copy_note(const std::filesystem::path& copy);

}  // namespace tovrin
