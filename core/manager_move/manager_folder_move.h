// Moving the manager folder (settings, caches, logs, modlists, backups) to a place the player
// chooses, or back to the default place: the whole folder is copied, the pointer files are
// pointed at the copy, and the old folder is removed when that is safe. The running manager
// keeps using the old folder until it restarts; the next start finds the copy through the
// pointer file.
//
// move_manager_folder_task, in order:
//   refusals, which change nothing on disk: the new folder is no full path (not_full_path_text
//   of core/settings/full_path.h); the new folder is the old one; the new folder lies
//   inside the old one, compared on the paths as given and again on both paths with links
//   resolved up to their deepest existing folder (a copy into its own source would never end);
//   the old folder lies inside the new one (paths as given); the pointer file's place is unknown;
//   then the copy (or, when the old folder does not exist, creating the new one), the removal of
//   a "CustomConfigFolder.txt" beside the executable, the pointer update (the pointer is removed
//   when the new folder is the default one and the stale pointer beside the executable could be
//   removed, else written with the new folder's path), and last the old folder's removal, which
//   happens only when its own name is exactly "Tovrin" or "tovrin" (a name the manager gave it).
// A refusal is CoreError::Io at the new folder with an error of kind InvalidInput and one of the
// texts below. A failed copy leaves the partial copy and no pointer change; a failed pointer
// update leaves the complete copy and the old folder in use. The removals of
// "CustomConfigFolder.txt" and of the old folder never fail the move.
//
// Blocks for the whole copy; no state, no lock (the caller holds the operation lock).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/core_error.h"
#include "core/describe/describe.h"
#include "core/platform/os.h"
#include "core/platform/platform_folders.h"
#include "core/result.h"

namespace tovrin {

struct ManagerFolderMove {
    std::string folder;            // the new manager folder as text
    bool old_folder_left = false;  // the old folder still exists after the move
};

inline constexpr std::string_view already_manager_folder_text =
    "That is already the manager folder.";
inline constexpr std::string_view inside_manager_folder_text =
    "The new folder can't be inside the current manager folder.";
inline constexpr std::string_view contains_manager_folder_text =
    "The new folder can't contain the current manager folder.";
inline constexpr std::string_view manager_folder_unknown_text =
    "The manager's own folder is unknown.";

// "tovrin" on Linux, "Tovrin" elsewhere.
std::string_view manager_folder_name(Os os);

// The folder a move goes to: `parent`, trimmed, joined with manager_folder_name, when it is given
// and not blank; else default_manager_dir. Never the parent itself.
std::filesystem::path chosen_manager_folder(const std::optional<std::string>& parent,
                                            const PlatformFolders& folders);

// Whether `inner` lies strictly inside `outer`: its path starts with all components of `outer`'s
// and has more, compared lexically by the rules of `os` (path_comparison_key).
bool lies_inside(const std::filesystem::path& inner, const std::filesystem::path& outer, Os os);

Result<ManagerFolderMove> move_manager_folder_task(const std::filesystem::path& old_folder,
                                                   const std::filesystem::path& new_folder,
                                                   const PlatformFolders& folders);

template <>
inline constexpr auto describe<ManagerFolderMove> = desc::record(
    "ManagerFolderMove", desc::doc("The outcome of moving the manager folder."),
    desc::field("folder", &ManagerFolderMove::folder, desc::doc("The new manager folder.")),
    desc::field("oldFolderLeft", &ManagerFolderMove::old_folder_left,
                desc::doc("The old folder still exists: it was not removed, or files in use "
                          "stayed behind. The copy is complete either way.")));

}  // namespace tovrin
