// The world records under "World Backups" in the manager folder: one folder per world save, named
// by the world id, holding "world.json", the world's copies and "before-restore.vcdbs".
//
// Reading never fails (a missing or broken record is an empty one). Writing goes through
// "world.json.tmp" and a rename; before it replaces a "world.json" that exists but does not read,
// the old bytes are kept beside it as "world.unreadable-YYYYMMDD-HHMMSS.json", and when they can't
// be read the write is refused, so a record the player may still need is never lost.
// `change_world_record` holds one process-wide lock around its read, change and write, so two
// commands changing one record at once lose nothing. Blocking file work on the calling thread.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/core_error.h"
#include "core/result.h"
#include "core/worlds/world_types.h"

namespace tovrin::worlds {

inline constexpr std::string_view kWorldBackupsFolderName = "World Backups";
inline constexpr std::string_view kWorldRecordFileName = "world.json";
inline constexpr std::string_view kBeforeRestoreFileName = "before-restore.vcdbs";
inline constexpr std::size_t kKeptLaunches = 5;
inline constexpr std::size_t kKeptCopies = 5;

// "World Backups" inside the manager folder.
std::filesystem::path world_backups_folder(const std::filesystem::path& manager_dir);

// The world id of a save: up to 40 characters of its file stem (letters, digits, space, "-" and
// "_" kept, others "_"), trimmed, then "-" and eight hexadecimal digits of the SHA-256 of the whole
// path text ("\" as "/", lower-cased); the digits alone when the stem leaves nothing.
std::string world_record_id(const std::filesystem::path& save);

// The folder of the world's record and copies.
std::filesystem::path world_folder(const std::filesystem::path& records_dir,
                                   const std::filesystem::path& save);

// Whether a recorded copy name is one plain file name (no separator, not "." or "..", no drive),
// so that joining it onto the world's folder stays in that folder. Other names are never opened
// or deleted.
bool is_plain_copy_name(std::string_view name);

// The record of `save`; an empty record when there is none or it can't be read (a file that
// exists but does not parse is logged as "Could not read {}: {}"). `save_path` is always the
// path asked for.
WorldRecord read_world_record(const std::filesystem::path& records_dir,
                              const std::filesystem::path& save);

// Stores `record` for `save` (its save_path set to the save, every `matched` cleared).
Status write_world_record(const std::filesystem::path& records_dir,
                          const std::filesystem::path& save, const WorldRecord& record);

// Reads the record, lets `change` edit it and writes it back, all under one lock. When `change`
// returns false nothing is written.
Status change_world_record(const std::filesystem::path& records_dir,
                           const std::filesystem::path& save,
                           const std::function<bool(WorldRecord&)>& change);

// The JSON text a record is stored as.
std::string write_world_record_json(const WorldRecord& record);

// The name under which an unreadable record is kept, from the local time.
std::string unreadable_record_copy_name(const std::tm& local);

}  // namespace tovrin::worlds
