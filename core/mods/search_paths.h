// The mod search paths: which folders the game loads mods from, in order, and which entries of
// those folders are candidates for the per-entry reader. The folders come from the data folder's
// "Mods" and "ModsByServer", from the `modPaths` list of clientsettings.json ("Mods" and the data
// folder's "Mods" when the list is empty) and from the list of folders the game printed into its
// newest client log; the game's own Mods folder (the built-in mods) is left out, and each folder
// and each entry is kept once.
//
// Two paths are the same folder or entry when their compare keys are equal, and the keys follow
// the platform's file system: on Linux letter case counts ("Mods" and "mods" are two folders),
// on Windows and macOS it does not, and on Windows "\" and "/" are one separator.
//
// Nothing here writes to the disk, logs or fails: a folder or file that cannot be read
// contributes nothing. Runs on the calling thread, blocking on the folder listings and the log;
// the per-entry work of a listing (paths, sort names, compare keys, the sort) is spread over
// the oneTBB pool, the calling thread taking part.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/clientsettings/client_settings.h"
#include "core/mods/entry_metadata.h"
#include "core/platform/os.h"

namespace tovrin::mods {

inline constexpr std::string_view kLogHeaderPhrase = "will search the following paths for mods:";
inline constexpr std::string_view kNotFoundMarker = "(Not found?)";

// The search path list: the data folder's "Mods" and "ModsByServer", the `modPaths` entries
// (absolute ones as they stand, relative ones joined to the data folder and then to the game
// folder), then the log's folders; each normalised lexically, the game folder's "Mods" and a
// standard installation's built-in Mods folder dropped, repeats dropped. Folders that do not
// exist stay in the list.
std::vector<std::filesystem::path> build_mod_search_paths(
    const ClientSettings& settings, const std::optional<std::filesystem::path>& game_folder);

// The folders listed after the first "will search the following paths for mods:" line of the
// newest client log in the data folder's "Logs" ("client-main" logs first, newest first); only
// that one file is read, in one pass. A line is looked at up to its first 64 KiB; a longer one
// ends the list. Empty when there is none or it cannot be read.
std::vector<std::filesystem::path> read_game_log_mod_paths(
    const std::filesystem::path& data_folder);

// The entries of the folders in order, each folder's sorted by lower-cased name (as UTF-8 bytes,
// listing order among equals); an entry whose compare key an earlier entry took is dropped.
std::vector<std::filesystem::path> list_candidate_entries(
    const std::vector<std::filesystem::path>& search_paths);

// The path rebuilt from its components without touching the disk: prefix, root and names kept
// and joined with the platform's separator, "." dropped, ".." removing the last name kept (and
// dropped where there is none). Case and links are left alone.
std::filesystem::path normalize_path_lexically(const std::filesystem::path& path,
                                               Os os = current_os());

// The text two paths share when they name the same folder or entry on `os`: the path's
// reversible text (reversible_utf8, so names that differ in bytes that are not UTF-8 stay
// apart); on Windows "\" turned into "/" and lower-cased fully; on
// macOS lower-cased fully; on Linux unchanged. Nothing is trimmed.
std::string path_compare_key(const std::filesystem::path& path, Os os = current_os());

struct LogFileCandidate {
    std::filesystem::path path;
    FileTime modified;       // the entry's own, links not followed; the oldest time when unknown
    bool preferred = false;  // the lower-cased name starts with "client-main"
};

// A log file candidate when the entry's lower-cased name has at least 4 bytes and ends in ".txt"
// or ".log"; the entry's kind is not checked.
std::optional<LogFileCandidate> is_log_file(const std::filesystem::path& entry);

// Whether the entry's lower-cased file name starts with "vssurvivalmod", "vsessentials" or
// "vscreativemod".
bool holds_builtin_mod_files(const std::filesystem::path& entry);

// The full path of the listing's next entry, advancing it; none at the end. A listing that fails
// on the way ends there.
std::optional<std::filesystem::path> next_dir_entry_path(
    std::filesystem::directory_iterator& listing);

}  // namespace tovrin::mods
