// File-system helpers that the whole manager relies on: the durable write, the replacing rename
// with retries, the atomic update built from the two, path comparison, folder copy and removal,
// file names from free text, whole-file reading and a recursive folder walk.
//
// No state and no locks: every function runs on the calling thread and blocks for as long as its
// file work takes (rename_with_retry and atomic_write sleep up to 750 ms in total on a target that
// stays locked). Two writers of one target must be kept apart by their callers. Failures come back
// as CoreError::Io values naming the path stated at each function; nothing is logged here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/core_error.h"
#include "core/platform/os.h"
#include "core/result.h"

namespace tovrin {

// Creates `path` or truncates it, writes all of `bytes`, syncs the data to the disk and closes the
// file (closed in every case). Never creates folders. Fails with Io at `path` for the step that
// failed; a partly written file stays behind.
Status write_file_synced(const std::filesystem::path& path, std::string_view bytes);

// Creates `path`, which must not exist yet, with `bytes`, synced to the disk. Returns false, having
// written nothing, when something already has that name; a failed write removes the partial file
// again and fails with Io at `path`.
Result<bool> create_new_file_synced(const std::filesystem::path& path, std::string_view bytes);

// Makes the entries of `folder` (names added, renamed or removed) durable: an fsync of the
// folder. A file system that cannot sync folders (EINVAL) counts as synced; else the error.
std::error_code sync_folder_entries(const std::filesystem::path& folder);

// Renames the file or folder `from` to `to`, replacing an existing `to`, then syncs the folder
// that holds `to`, so that the new name survives a power loss once this returns. A failed attempt
// is retried: after attempt k (1 to 5) fails the thread sleeps k × 50 ms, so five failures sleep
// 750 ms in total before the last attempt's error is returned as Io at `to`. `from` stays in place
// when every attempt fails. A failed sync is Io at `to` (the rename has happened); a file system
// that cannot sync folders (EINVAL) counts as synced.
Status rename_with_retry(const std::filesystem::path& from, const std::filesystem::path& to);

// The file that a write to `path` is meant to change: `path` itself, or, when it is a symbolic
// link, the end of its chain of links (a relative link text read from the link's own folder),
// which need not exist yet. Writers replace that file, so a player's linked file stays linked.
// Fails with Io at `path` when a link cannot be read or the chain holds more than 40 links.
Result<std::filesystem::path> write_target_of(const std::filesystem::path& path);

// A path beside `target` for a temporary file that no concurrent writer picks, named as
// temporary_name.h says (the process id, a counter and random bits). atomic_write uses it;
// creating the file with O_EXCL settles any remaining clash.
std::filesystem::path unique_temporary_path(const std::filesystem::path& target);

// The same name form with counter and random bits zero: one fixed temporary path per target and
// process, for writers whose callers never let two writes of one target overlap in a process (a
// test can name it). A leftover of an earlier process with the same id is replaced.
std::filesystem::path process_temporary_path(const std::filesystem::path& target);

// The atomic update every writer of a manager-owned or edited file uses: writes `bytes` to a new
// temporary file beside the write target of `target` (write_target_of: a link is written
// through) whose name no other writer (in this or another process) can share, syncs it, gives it
// the old file's permission bits when it exists (else 0644, or `mode` when given), then renames
// it onto that file with rename_with_retry, which syncs the folder. A reader sees the old file or
// the new one, never a part. Every failure names `target`; the temporary file is then removed and
// the file left as it was.
Status atomic_write(const std::filesystem::path& target, std::string_view bytes,
                    std::optional<std::filesystem::perms> mode = std::nullopt);

// Removes from `folder` the temporary files that atomic updates of the files named `file_names`
// there left behind when their process was killed: regular files named exactly as atomic_write
// names them, whose writing process (the id in the name) no longer runs here or which are older
// than an hour. Other entries are never touched. Returns the paths removed; a folder that cannot
// be listed, or a file that cannot be removed, is passed over.
std::vector<std::filesystem::path> remove_leftover_temporaries(
    const std::filesystem::path& folder, const std::vector<std::string>& file_names);

// The writing process named by a file name, when the name is exactly one a writer gives its
// temporary files.
using WriterOfName = std::function<std::optional<long>(std::string_view file_name)>;

// The rule of remove_leftover_temporaries for any name form: removes the regular files of
// `folder` whose name `writer_of` recognises and whose writer no longer runs here (or which are
// older than an hour); with `folders_too`, also real folders (never links) of such a name whose
// writer is gone, with all they hold (remove_path).
std::vector<std::filesystem::path> remove_leftovers_of_gone_writers(
    const std::filesystem::path& folder, const WriterOfName& writer_of, bool folders_too = false);

// Renames `from` to `to` only when nothing (not even a dangling link) is at `to`; EEXIST when
// something is. The check and the rename are one step where the file system supports it.
std::error_code rename_no_replace(const std::filesystem::path& from,
                                  const std::filesystem::path& to);

// Swaps what `a` and `b` name in one step (both must exist), so that no moment sees either name
// empty. EINVAL or ENOSYS (among others) when the file system cannot swap; nothing changed then.
std::error_code exchange_paths(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether anything, a dangling link included, is at `path`. A failed query counts as nothing.
bool something_exists_at(const std::filesystem::path& path);

// atomic_write for a file that must not exist yet: the last step is rename_no_replace, so a file
// that appears at `target` while the new one is written is never replaced. Fails with Io of kind
// AlreadyExists at `target` then (or when something is there already); every failure names
// `target` and removes the temporary file. New files get 0644, or `mode` when given.
Status atomic_create(const std::filesystem::path& target, std::string_view bytes,
                     std::optional<std::filesystem::perms> mode = std::nullopt);

// Whether two paths name the same place: first compared component by component (repeated and
// trailing separators and "." components do not matter; on Windows "\" and "/" are one separator
// and a drive letter ignores letter case), then, when that differs, by their canonical absolute
// forms with links followed. A path that cannot be resolved (it does not exist) is never the same
// as a path that differs from it lexically.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);
// The same with the lexical rules of `os`; the canonical step always asks this system.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b, Os os);

// The text the lexical step of same_path compares: the root (a lower-cased drive letter on
// Windows, then "/" for a rooted path or "//" for a Windows network path) and the components that
// are neither empty nor ".", joined by "/". Two paths are lexically the same exactly when their
// keys are equal; letter case counts except in a drive letter.
std::string path_comparison_key(const std::filesystem::path& path, Os os);

// The same, where `Counts` keeps a "." that is the first component of a relative path ("./g" is
// not "g"); every later "." still does not count.
enum class LeadingDot { Ignored, Counts };
std::string path_comparison_key(const std::filesystem::path& path, Os os, LeadingDot leading_dot);

// Copies the folder tree `source` into `target` (created with missing parents; an existing folder
// is fine), in listing order. Regular files replace files of the same name in the target; links to
// files or folders, and entries that are neither files nor folders, are skipped. The first error
// ends the copy and what was copied stays: Io at `target` when it cannot be created, at the folder
// being listed when listing or reading its next entry fails, at the source file when a file copy
// fails.
Status copy_folder_tree(const std::filesystem::path& source, const std::filesystem::path& target);
// The same, leaving out every destination for which `skip` is true (a folder with its content).
Status copy_folder_tree(const std::filesystem::path& source, const std::filesystem::path& target,
                        const std::function<bool(const std::filesystem::path&)>& skip);

// Deletes a file, a link (the link itself, never its target) or a whole folder tree without
// following any link inside it. A missing path is success. Fails with Io at the entry that could
// not be removed or listed; what was removed before stays removed.
Status remove_path(const std::filesystem::path& path);

// `name` made usable as a Windows file name: Unicode white space trimmed from both ends, the
// characters " * / : < > ? \ | and every control character (below U+0020 and U+007F to U+009F)
// replaced by "_", white space trimmed again and then trailing dots removed. When nothing is left
// the result is `fallback`, unchanged. No length limit and no check of reserved device names.
// Bytes of `name` that are not UTF-8 come out as U+FFFD.
std::string sanitize_file_name(std::string_view name, std::string_view fallback);

// No cap on the size of a file read.
inline constexpr std::uint64_t kNoSizeCap = std::numeric_limits<std::uint64_t>::max();

// The whole file's bytes exactly as they are: the one reader behind every read of a file by path.
// The path is opened without blocking and must name a regular file (links followed); anything
// else (a folder, a named pipe, a device) fails at once with Io "not a regular file" at `path`.
// A file of more than `max_bytes` bytes, or one that grows past it while read, fails with Io of
// kind InvalidData "the file is larger than {max_bytes} bytes" at `path`. A missing or unreadable
// file fails with the system's error at `path`.
Result<std::string> read_file_bytes(const std::filesystem::path& path,
                                    std::uint64_t max_bytes = kNoSizeCap);

// The whole file as UTF-8 text, read as read_file_bytes reads it; content that is not
// well-formed UTF-8 fails with Io of kind InvalidData at `path`.
Result<std::string> read_text_file(const std::filesystem::path& path,
                                   std::uint64_t max_bytes = kNoSizeCap);

// A recursive walk below `root` (the root itself is not an entry), in listing order, each
// subfolder walked where it is met: a folder's entry comes first, then everything below it, then
// the folder's next sibling. An entry that cannot be read, or a folder that cannot be listed, is
// skipped without a report (an unlistable folder's own entry is still returned). Links are
// returned as entries but never followed into folders. One walk belongs to one thread.
class FolderWalk {
public:
    explicit FolderWalk(std::filesystem::path root);
    FolderWalk(FolderWalk&&) = default;
    FolderWalk& operator=(FolderWalk&&) = default;
    FolderWalk(const FolderWalk&) = delete;  // listings cannot be shared between two walks
    FolderWalk& operator=(const FolderWalk&) = delete;

    // The next entry, or none when the walk is over.
    std::optional<std::filesystem::directory_entry> next_walk_entry();

private:
    void open_folder(const std::filesystem::path& folder);

    std::optional<std::filesystem::path> pending_folder_;  // listed on the next call
    std::vector<std::filesystem::directory_iterator> open_folders_;
};

}  // namespace tovrin
