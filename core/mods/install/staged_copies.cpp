// Copies written unsynced, flushed together, renamed into place, each folder synced once.

#include "core/mods/install/staged_copies.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <tbb/parallel_for.h>
#include <unistd.h>

#include "core/fsutil.h"
#include "core/mods/install/file_copy.h"

namespace tovrin::mods {

namespace fs = std::filesystem;

namespace {

std::error_code last_os_error() { return std::error_code(errno, std::generic_category()); }

// Waits until the file's bytes are on the disk. The copy was closed after writing; a fresh
// descriptor flushes the same file (O_NOFOLLOW: only the file the batch made).
std::error_code flush_file(const fs::path& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return last_os_error();
    std::error_code error;
    if (::fsync(fd) != 0) error = last_os_error();
    ::close(fd);
    return error;
}

// Syncs each folder once and fails every outcome in a folder whose sync failed.
void sync_folders(std::vector<StagedCopies::Outcome>& outcomes) {
    std::vector<fs::path> folders;
    for (const auto& outcome : outcomes) {
        if (!outcome.status) continue;
        const fs::path folder = outcome.target.parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const auto& folder : folders) {
        const std::error_code error = sync_folder_entries(folder.empty() ? fs::path(".") : folder);
        if (!error) continue;
        for (auto& outcome : outcomes) {
            if (outcome.status && outcome.target.parent_path() == folder)
                outcome.status = Err{path_io_error(outcome.target, error)};
        }
    }
}

}  // namespace

StagedCopies::~StagedCopies() { discard(); }

bool StagedCopies::stages(const fs::path& target) const {
    return targets_.contains(target.native());
}

Status StagedCopies::stage(const fs::path& source, const fs::path& target, CopyKind kind) {
    if (stages(target) || something_exists_at(target))
        return Err{path_io_error(target, std::make_error_code(std::errc::file_exists))};
    if (auto created = create_parent_of(target); !created) return created;
    const fs::path temporary = process_temporary_path(target);
    // The bytes are left to a task; a spent source is linked (or copied) at once, as its caller
    // deletes it when this returns.
    const std::error_code error =
        kind == CopyKind::Bytes
            ? make_copy_file(source, temporary)
            : copy_into_new_file(source, temporary, CopyFlush::StartWriteback, kind);
    if (error) {
        ::unlink(temporary.c_str());
        return Err{path_io_error(temporary, error)};
    }
    Staged& staged = staged_.emplace_back(Staged{temporary, target, {}});
    targets_.insert(target.native());
    if (kind == CopyKind::Bytes) {
        copies_.run([&staged, source] {
            staged.copy_error = fill_copy_file(source, staged.temporary, CopyFlush::StartWriteback);
        });
    }
    return ok_status;
}

std::vector<StagedCopies::Outcome> StagedCopies::commit() {
    copies_.wait();
    std::vector<Outcome> outcomes;
    outcomes.reserve(staged_.size());
    // Every flush before any rename, so no name is given to a file whose bytes might not be on
    // the disk yet. The flushes run side by side: each waits mostly for the disk's cache flush,
    // and flushes asked for together are served together.
    for (const auto& staged : staged_) {
        outcomes.push_back(Outcome{staged.target, ok_status});
        if (staged.copy_error)
            outcomes.back().status = Err{path_io_error(staged.temporary, staged.copy_error)};
    }
    tbb::parallel_for(std::size_t{0}, staged_.size(), [&](std::size_t i) {
        if (!outcomes[i].status) return;
        if (auto error = flush_file(staged_[i].temporary))
            outcomes[i].status = Err{path_io_error(staged_[i].temporary, error)};
    });
    for (std::size_t i = 0; i < staged_.size(); ++i) {
        const Staged& staged = staged_[i];
        if (outcomes[i].status) {
            if (auto error = rename_no_replace(staged.temporary, staged.target))
                outcomes[i].status = Err{path_io_error(staged.target, error)};
        }
        if (!outcomes[i].status) ::unlink(staged.temporary.c_str());
    }
    staged_.clear();
    targets_.clear();
    sync_folders(outcomes);
    return outcomes;
}

void StagedCopies::discard() {
    copies_.wait();
    for (const auto& staged : staged_) ::unlink(staged.temporary.c_str());
    staged_.clear();
    targets_.clear();
}

}  // namespace tovrin::mods
