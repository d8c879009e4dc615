// The shared saves store ".saves" of a backups folder: every backed-up world kept once, named by
// the SHA-256 of what it holds ("{HASH}.file" for a save file, "{HASH}.dir" for a save folder).
//
// A save is read once where that can be known: one that is likely stored already is only hashed,
// any other is copied into a temporary entry (unique_temporary_path) while it is hashed, and the
// entry takes the name of the bytes it really holds (a save that changed meanwhile is stored under
// its new hash). An existing entry is reused only when its own bytes still give its hash and size;
// a damaged one is replaced. Links inside a save folder are neither followed, hashed nor copied.
// Saves of one backup may be stored in parallel: each uses a temporary name of its own. Blocking
// file work on the calling thread; two writers of one store must be kept apart by the caller (the
// operation lock).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/backups/backup_manifest.h"
#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::backups {

inline constexpr std::size_t kCopyBuffer = 256 * 1024;

struct SaveDigest {
    std::string hash;  // 64 upper-case hexadecimal digits
    std::uint64_t size = 0;
};

// The save hash of a file, or of a folder's tree ("D:" and "F:" records in upper-cased path
// order). When `copy_to` is given, the save is copied there while it is hashed, a sparse file with
// its holes. `leave_out` is a folder inside the save that is neither hashed nor copied (the
// backups folder). A name inside a folder save that is not UTF-8 fails with InvalidData at it.
Result<SaveDigest> hash_save(const std::filesystem::path& save, bool is_directory,
                             const std::filesystem::path* copy_to = nullptr,
                             const std::filesystem::path* leave_out = nullptr);

// Puts the save into the store unless a sound entry of its hash is already there, and returns its
// reference (`RelativePath` = `name`). `likely_stored` (an earlier backup named a save of this
// name and size) chooses hashing first over copying while hashing; the result is the same.
Result<SaveRef> store_save(const std::filesystem::path& backups_dir,
                           const std::filesystem::path& save, const std::string& name,
                           bool is_directory, bool likely_stored = true,
                           const std::filesystem::path* leave_out = nullptr);

}  // namespace tovrin::backups
