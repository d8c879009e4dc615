// Removing backups and the store entries no backup needs any more.
//
// A prune keeps the saves of every backup whose manifest reads, listed or not (an empty
// `CreatedOnUtc` is still restorable by id), and deletes nothing at all in a run where some
// manifest could not be read from the disk. Backups and store entries are removed without
// following links: a link is removed as a link. Blocking file work on the calling thread; the
// caller holds the operation lock so no backup writes the store meanwhile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::backups {

// Deletes store entries ("{hash}.dir", "{hash}.file") whose hash no readable manifest names.
// Never fails.
void prune_saves_store(const std::filesystem::path& backups_dir);

// What killed backups left behind, removed at the start of the next one (the caller holds the
// operation lock, so no backup of this process is being written): the temporary zips and store
// copies whose writer (the process named in the temporary name) is gone, those of earlier
// versions ("{name}.zip.tmp", "{hash}.file.tmp", "{hash}.dir.tmp", which no writer uses now), and
// then, through the prune, the store entries of backups that never got their zip.
void remove_backup_leftovers(const std::filesystem::path& backups_dir);

// Deletes the backup `id` for good (a folder with its content, a file or a link on its own), then
// prunes the store.
Status delete_backup(const std::filesystem::path& backups_dir, std::string_view id);

// Keeps the newest `keep` backups made from `data_dir` with the game version `game_version`
// (versions compared by their digit groups) and deletes the others, never `protect`; prunes the
// store when one was deleted. `keep` 0 keeps all.
void apply_backup_retention(const std::filesystem::path& backups_dir,
                            const std::filesystem::path& data_dir,
                            const std::optional<std::string>& game_version, std::uint32_t keep,
                            const std::optional<std::filesystem::path>& protect);

}  // namespace tovrin::backups
