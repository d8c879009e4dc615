// Setting the data folder's content aside while a restore writes, putting it back when the restore
// fails or was killed, and dropping it when the restore worked.
//
// Every entry of the data folder is moved into ".tovrin-restore-previous" inside it, and for each
// top-level link to a folder outside the data folder (a player's Saves kept on another disk) the
// entries of the link's target are moved into ".tovrin-restore-previous" inside that target: one
// rename each, on one volume. The links themselves, the previous-data folders and the backups
// folder stay where they are, so a restore writes through a link into its target.
//
// The states a killed restore can leave, and what `finish_interrupted_restore` then does:
// - the data folder's previous-data folder without the marker (setting aside had not finished):
//   every set-aside entry is moved back, nothing is deleted;
// - with the marker, an empty file inside it named like the folder itself (a name no set-aside
//   entry can have), written once everything is aside and before anything is written: what the
//   restore wrote is deleted first, then everything is moved back;
// - ".tovrin-restore-previous.done", the commit (one rename of the data folder's previous-data
//   folder once the backup is written): the old data is deleted.
// Linked folders follow the data folder's state. Blocking file work on the calling thread; the
// callers keep restores apart (the operation lock, and the start-up before any command runs).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::backups {

inline constexpr std::string_view kPreviousDataName = ".tovrin-restore-previous";
inline constexpr std::string_view kCommittedDataName = ".tovrin-restore-previous.done";

// One folder whose entries are set aside: the data folder, or the target of a linked folder.
struct AsideRoot {
    std::filesystem::path folder;
    std::filesystem::path previous;            // folder / kPreviousDataName
    std::vector<std::filesystem::path> moved;  // names moved into `previous`, in order
    std::vector<std::filesystem::path> kept;   // names left in place (the backups folder)
};

struct RestorePlaces {
    std::filesystem::path data_dir;
    std::optional<std::filesystem::path> backups;     // the backups folder, canonical
    std::vector<std::filesystem::path> linked_names;  // top-level links kept, with their roots
    std::vector<AsideRoot> roots;  // the data folder first, then one per linked folder

    // Whether a restore must not write `target` (data_dir joined with plain name parts): it lies
    // in a previous-data folder, the commit folder or the backups folder. Decided by the names
    // alone: once everything is aside, the only links left are the top-level linked folders, and
    // a backups folder deeper inside is refused before anything is set aside.
    bool is_protected(const std::filesystem::path& target) const;
    // The root of the linked folder named `name` at the top of the data folder, if it is one.
    const AsideRoot* linked_root(const std::filesystem::path& name) const;
};

// The data folder's places for a restore. A top-level link to a folder counts as a linked folder
// unless its target is the backups folder, or contains or lies in the data folder.
RestorePlaces find_restore_places(const std::filesystem::path& data_dir,
                                  const std::filesystem::path& backups_dir);

// Moves everything aside and writes the marker. Fails, having changed nothing, with "An earlier
// restore was interrupted…" at a previous-data folder that exists already, with the system error
// when a folder can't be created or listed, and with "{}. Nothing was changed. Is Vintage Story
// still running?" at an entry that can't be moved (what was moved is moved back).
Status set_aside(RestorePlaces& places);

// After a failed write: deletes what was written and moves the set-aside entries back.
void undo_restore(RestorePlaces& places);

// After a successful write: commits; then brings back from the old data what the backup could
// not keep (`left_out`, relative paths as the manifest names them) where the backup wrote
// nothing, so that a file the backup could not read is not deleted by its restore; then deletes
// the rest of the old data, making folders of its own that deny it writable first. What still
// can't be deleted is logged and stays in the commit folder, which the backups leave out and the
// next restore or start tries to delete again.
void commit_restore(RestorePlaces& places, const std::vector<std::string>& left_out);

// Deletes what the restore wrote into `root` (all but the entries that stay in place).
void remove_written(const RestorePlaces& places, const AsideRoot& root);

// At start: brings back the data folder as it was before a restore that was killed, or finishes
// one that had committed; logs what it did. Does nothing when no restore was interrupted.
void finish_interrupted_restore(const std::filesystem::path& data_dir,
                                const std::filesystem::path& backups_dir);

}  // namespace tovrin::backups
