// A batch of file copies that become durable together, for work that puts many files in place
// at once (a modlist apply installs hundreds): stage() makes each copy's empty file at its
// process_temporary_path beside its target and leaves the bytes to a oneTBB task, which copies
// them while the caller stages the next (several side by side) and starts their way to the disk
// without waiting; commit() then waits for the copies, flushes every copy, renames each onto its
// target and syncs each folder it touched once. The writes go out while later copies are still
// being made, the flushes of the commit run side by side (on oneTBB's threads, so the disk's
// cache flushes overlap), and one sync per folder replaces the sync of the folder after every
// file. Each copy gets its own fsync rather than one syncfs of the file system: syncfs
// would also wait for every other program's unsaved data there (measured slower on a busy
// disk), and an fsync reports a failure for the very file it concerns.
//
// Durability contract, the same as a single move_file's:
//   - a file is under its target name only after its bytes were fsynced, so a crash at any
//     moment never leaves a partial file under a final name (at worst a temporary
//     leftover, whose name carries the process id so that the next start removes it);
//   - once commit() reports a copy done, its bytes and its name are on the disk;
//   - a copy that fails (when staged, flushed or renamed) leaves nothing behind, and an existing
//     file at a target is never replaced;
//   - a batch destroyed without commit() (a cancelled or failed run) removes every temporary it
//     wrote and puts nothing in place.
//
// One owner, one thread: the batch is neither shared nor locked (its copy tasks and commit()'s
// fsync calls run on oneTBB's workers, which touch nothing but the sources and the temporary
// files, and each copy's outcome slot; commit(), discard() and the destructor wait for every
// copy in flight). A source must stay as it is until commit() or discard() returns, unless it was
// staged as a spent source, which is done with once stage() returns. Its caller keeps
// other writers of the targets away (the installs run under the application's operation lock, and
// the caller holds the mods refresh lock around commit() so a rescan sees the renames all at once
// or not). Blocks on file work. Failures are CoreError::Io naming the path stated at each function.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include <tbb/task_group.h>

#include "core/core_error.h"
#include "core/mods/install/file_copy.h"
#include "core/result.h"

namespace tovrin::mods {

class StagedCopies {
public:
    StagedCopies() = default;
    StagedCopies(const StagedCopies&) = delete;
    StagedCopies& operator=(const StagedCopies&) = delete;
    ~StagedCopies();

    // Whether a copy waits to be put at `target` (same path text).
    bool stages(const std::filesystem::path& target) const;

    // Copies `source` (left alone) to the temporary path as `kind` allows: creates the target's
    // parent folders (error at the parent); refuses a target that something is at or that is
    // staged already (Io of kind AlreadyExists at the target); a source that does not open or a
    // temporary that cannot be made is Io at the temporary path (removed). A copy of the bytes
    // that fails in flight is reported by commit(), as a failed flush is.
    Status stage(const std::filesystem::path& source, const std::filesystem::path& target,
                 CopyKind kind = CopyKind::Bytes);

    // The outcome of one staged copy: its target and whether it is now durably in place.
    struct Outcome {
        std::filesystem::path target;
        Status status;
    };

    // Flushes every staged copy to the disk, then renames each onto its target without replacing
    // anything there, then syncs each folder that gained a file. One outcome per staged copy, in
    // staging order: a failed flush is Io at the temporary path, a failed rename Io at the
    // target (the temporary removed either way), a failed folder sync Io at each target renamed
    // into that folder. The batch is empty afterwards.
    std::vector<Outcome> commit();

    // Removes every temporary not yet committed; the batch is empty afterwards.
    void discard();

private:
    struct Staged {
        std::filesystem::path temporary;
        std::filesystem::path target;
        std::error_code copy_error;  // written by the copy's task before copies_ is waited for
    };
    std::deque<Staged> staged_;  // a deque, so the slots of copies in flight never move
    tbb::task_group copies_;
    std::unordered_set<std::string> targets_;  // the targets' path texts, for stages()
};

}  // namespace tovrin::mods
