// Finding and removing the temporary files that atomic updates left behind.

#include <cerrno>
#include <chrono>
#include <system_error>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fsutil.h"
#include "core/fsutil/temporary_name.h"

namespace tovrin {

namespace {

namespace fs = std::filesystem;

// A leftover this old is removed even when its process id is taken: no update takes that long.
constexpr std::chrono::hours kAbandonedAfter{1};

bool process_is_running(long pid) {
    if (pid == ::getpid()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool is_old(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    return std::chrono::system_clock::now() - modified > kAbandonedAfter;
}

enum class EntryKind { File, Folder, Other };

EntryKind kind_of(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return EntryKind::Other;
    if (S_ISREG(info.st_mode)) return EntryKind::File;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

// A folder's own time says nothing about the files being written deep inside it, so a folder
// goes only when its writer is gone.
bool is_abandoned(const fs::path& entry, EntryKind kind, long writer) {
    if (!process_is_running(writer)) return true;
    return kind == EntryKind::File && is_old(entry);
}

}  // namespace

std::vector<fs::path> remove_leftovers_of_gone_writers(const fs::path& folder,
                                                       const WriterOfName& writer_of,
                                                       bool folders_too) {
    // The names are read first, so that removals cannot disturb the listing.
    std::vector<fs::path> entries;
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    for (; !error && listing != fs::directory_iterator(); listing.increment(error))
        entries.push_back(listing->path());

    std::vector<fs::path> removed;
    for (const fs::path& entry : entries) {
        const std::optional<long> writer = writer_of(entry.filename().native());
        if (!writer) continue;
        const EntryKind kind = kind_of(entry);
        if (kind == EntryKind::Other || (kind == EntryKind::Folder && !folders_too)) continue;
        if (!is_abandoned(entry, kind, *writer)) continue;
        const bool gone =
            kind == EntryKind::File ? ::unlink(entry.c_str()) == 0 : remove_path(entry).ok();
        if (gone) removed.push_back(entry);
    }
    return removed;
}

std::vector<fs::path> remove_leftover_temporaries(const fs::path& folder,
                                                  const std::vector<std::string>& file_names) {
    return remove_leftovers_of_gone_writers(
        folder, [&](std::string_view name) -> std::optional<long> {
            for (const std::string& target : file_names) {
                if (auto writer = writer_of_temporary(name, target)) return writer;
            }
            return std::nullopt;
        });
}

}  // namespace tovrin
