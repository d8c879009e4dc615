// Replacing the data folder with a backup, with the old content kept aside until it worked.

#include "core/backups/backup_restore.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <tbb/parallel_for.h>
#include <unistd.h>
#include <zip.h>

#include "core/backups/backup_listing.h"
#include "core/backups/backup_location.h"
#include "core/backups/save_store.h"
#include "core/core_error.h"
#include "core/environment/game_executable.h"
#include "core/fsutil.h"
#include "core/log/core_log.h"
#include "core/text/ascii.h"

namespace tovrin::backups {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 7> kMarkerFolders = {
    "Saves", "Logs", "ModConfig", "Playerdata", "Cache", "Backups", "Macros"};

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

bool is_folder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::status(path, error));
}
bool is_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::status(path, error));
}

std::optional<fs::path> canonical_or_none(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::canonical(path, error);
    if (error) return std::nullopt;
    return canonical;
}

bool has_marker_folder(const fs::path& data_dir) {
    for (std::string_view name : kMarkerFolders)
        if (is_folder(data_dir / name)) return true;
    return false;
}

std::uint64_t size_count(double size) {
    if (!(size > 0)) return 0;  // negative and not-a-number
    if (size >= 18446744073709551615.0) return UINT64_MAX;
    return static_cast<std::uint64_t>(size);
}

// Whether the entry's type, as the archive records it, is something else than a file or folder
// (a link above all).
bool is_special_entry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX) return false;
    const mode_t type = (attributes >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG && type != S_IFDIR;
}

// Writes `bytes` at `at`, leaving out every 4 KiB block of zeros that lies wholly inside them:
// such a block stays a hole, which reads as zeros, and the caller sets the file's length when its
// end is such a hole. `written_end` is where the last write ended.
Status write_sparse(int fd, std::string_view bytes, std::uint64_t at, const fs::path& target,
                    std::uint64_t& written_end) {
    constexpr std::size_t kBlock = 4096;
    static const std::string zeros(kBlock, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t end = done;
        // A run of data, up to the next block of zeros that starts on a block boundary.
        while (end < bytes.size()) {
            const bool aligned = (at + end) % kBlock == 0 && bytes.size() - end >= kBlock;
            if (aligned && bytes.compare(end, kBlock, zeros) == 0) break;
            end = aligned ? end + kBlock
                          : std::min(bytes.size(), end + (kBlock - (at + end) % kBlock));
        }
        while (done < end) {
            const ssize_t put =
                ::pwrite(fd, bytes.data() + done, end - done, static_cast<off_t>(at + done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return Err{path_io_error(target, os_io_source(errno))};
            }
            done += static_cast<std::size_t>(put);
            written_end = at + done;
        }
        while (done + kBlock <= bytes.size() && bytes.compare(done, kBlock, zeros) == 0)
            done += kBlock;
    }
    return ok_status;
}

Status write_zip_entry(zip_t* archive, zip_uint64_t index, const fs::path& backup,
                       const fs::path& target, char* buffer) {
    std::unique_ptr<zip_file_t, ZipFileClose> entry(zip_fopen_index(archive, index, 0));
    if (!entry) return Err{io_error_at(backup, zip_strerror(archive))};
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return Err{path_io_error(target, os_io_source(errno))};
    struct CloseFd {
        int fd;
        ~CloseFd() { ::close(fd); }
    } close_fd{fd};
    std::uint64_t length = 0, written_end = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer, kCopyBuffer);
        if (got < 0) return Err{io_error_at(backup, zip_file_strerror(entry.get()))};
        if (got == 0) break;
        if (auto put = write_sparse(fd, std::string_view(buffer, static_cast<std::size_t>(got)),
                                    length, target, written_end);
            !put)
            return put;
        length += static_cast<std::uint64_t>(got);
    }
    if (written_end < length && ::ftruncate(fd, static_cast<off_t>(length)) != 0)
        return Err{path_io_error(target, os_io_source(errno))};
    return ok_status;
}

Status copy_zip_data(const fs::path& backup, const RestorePlaces& places, std::uint64_t total,
                     const BackupProgress& progress) {
    const fs::path& data_dir = places.data_dir;
    int code = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(zip_open(backup.c_str(), ZIP_RDONLY, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return Err{io_error_at(backup, std::move(text))};
    }
    const auto buffer = std::make_unique<char[]>(kCopyBuffer);
    // Folders already made: entries come folder by folder, each folder is made once.
    std::unordered_set<std::string> made;
    const auto make_folders = [&](const fs::path& folder) -> Status {
        if (made.contains(folder.native())) return ok_status;
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) return Err{path_io_error(folder, error)};
        made.insert(folder.native());
        return ok_status;
    };
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (raw == nullptr) return Err{io_error_at(backup, zip_strerror(archive.get()))};
        const std::string_view name(raw);
        if (!is_safe_entry_name(name) || is_special_entry(archive.get(), index)) continue;
        const std::string rest(name.substr(5));
        const bool directory = rest.ends_with('/');
        const fs::path target = data_dir / (directory ? rest.substr(0, rest.size() - 1) : rest);
        if (places.is_protected(target)) continue;
        if (progress) progress(0, total, rest);
        if (auto folders = make_folders(directory ? target : target.parent_path()); !folders)
            return folders;
        if (directory) continue;
        if (auto written = write_zip_entry(archive.get(), index, backup, target, buffer.get());
            !written)
            return written;
    }
    return ok_status;
}

// One save from the store into the data folder, checked as it is copied: an entry is trusted by
// its name only while its bytes still give that name.
Status copy_save(const fs::path& backups_dir, const SaveRef& save, const fs::path& target) {
    const fs::path stored = saves_store_path(backups_dir, save);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) return Err{path_io_error(target.parent_path(), error)};
    auto copied = hash_save(stored, save.is_directory, &target);
    if (!copied) return Err{std::move(copied).error()};
    if (!equals_ignoring_ascii_case(copied->hash, save.hash) ||
        copied->size != size_count(save.size))
        return Err{io_error_at(
            stored,
            fmt::format("The save \"{}\" is damaged in the backup store.", save.relative_path),
            IoKind::InvalidData)};
    return ok_status;
}

// The saves are copied several at a time when each has a target of its own (one plain name, no
// two alike); a manifest naming one place twice is copied in its order.
Status copy_saves(const fs::path& backups_dir, const std::vector<SaveRef>& saves,
                  const RestorePlaces& places, std::uint64_t total,
                  const BackupProgress& progress) {
    const fs::path saves_dir = places.data_dir / "Saves";
    std::vector<std::pair<const SaveRef*, fs::path>> copies;
    std::set<std::string> names;
    bool separate = true;
    for (const SaveRef& save : saves) {
        // A save that may not be written is reported, and neither copied nor counted.
        const auto pass_over = [&] {
            if (progress) progress(0, total, "Saves/" + save.relative_path);
        };
        if (!is_plain_relative_path(save.relative_path)) {
            pass_over();
            continue;
        }
        std::string relative = save.relative_path;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const fs::path target = saves_dir / relative;
        if (places.is_protected(target)) {
            pass_over();
            continue;
        }
        separate =
            separate && relative.find('/') == std::string::npos && names.insert(relative).second;
        copies.emplace_back(&save, target);
    }
    std::mutex lock;
    std::uint64_t done = 0;
    std::optional<CoreError> failure;
    std::size_t failed_at = copies.size();
    const auto copy_one = [&](std::size_t i) {
        const SaveRef& save = *copies[i].first;
        {
            const std::lock_guard hold(lock);
            if (progress) progress(done, total, "Saves/" + save.relative_path);
        }
        Status copied = copy_save(backups_dir, save, copies[i].second);
        const std::lock_guard hold(lock);
        if (copied) {
            done += size_count(save.size);
        } else if (i < failed_at) {
            failed_at = i;
            failure = std::move(copied).error();
        }
    };
    if (separate) {
        tbb::parallel_for(std::size_t{0}, copies.size(), copy_one);
    } else {
        for (std::size_t i = 0; i < copies.size() && !failure; ++i) copy_one(i);
    }
    if (failure) return Err{std::move(*failure)};
    return ok_status;
}

Status copy_backup_into(const fs::path& backups_dir, const ListedBackup& backup,
                        const RestorePlaces& places, const BackupProgress& progress) {
    std::uint64_t total = 1;
    for (const SaveRef& save : backup.manifest.saves) {
        const std::uint64_t size = size_count(save.size);
        total = size > UINT64_MAX - total ? UINT64_MAX : total + size;
    }
    if (is_folder(backup.path)) {
        // Filtered as a zip's entries are.
        const auto is_protected = [&](const fs::path& target) {
            return places.is_protected(target);
        };
        if (auto copied = copy_folder_tree(backup.path / "Data", places.data_dir, is_protected);
            !copied)
            return copied;
    } else if (auto copied = copy_zip_data(backup.path, places, total, progress); !copied) {
        return copied;
    }
    if (auto copied = copy_saves(backups_dir, backup.manifest.saves, places, total, progress);
        !copied)
        return copied;
    // A linked Cache keeps its link; only what is in it goes.
    if (const AsideRoot* cache = places.linked_root("Cache"))
        remove_written(places, *cache);
    else
        remove_path(places.data_dir / "Cache").ok();
    if (progress) progress(total, total, "Done");
    return ok_status;
}

}  // namespace

bool is_safe_entry_name(std::string_view name) {
    if (!name.starts_with("Data/") || name.size() == 5) return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    std::string_view rest = name.substr(5);
    if (rest.ends_with('/')) rest.remove_suffix(1);
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('/', start);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view part = rest.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find(':') != std::string_view::npos)
            return false;
        start = end + 1;
    }
    return true;
}

Status check_data_folder(const fs::path& data_dir, Os os) {
    std::error_code error;
    fs::directory_iterator entries(data_dir, error);
    if (error) {
        if (error == std::errc::no_such_file_or_directory) return ok_status;
        return Err{path_io_error(data_dir, error)};
    }
    if (entries == fs::directory_iterator()) return ok_status;
    const auto refuse = [&](std::string_view text) {
        return Status(Err{io_error_at(data_dir, std::string(text), IoKind::InvalidInput)});
    };
    constexpr std::string_view kDriveRoot =
        "This is a drive root, not a Vintage Story data folder.";
    if (data_dir.relative_path().empty() || !data_dir.has_parent_path()) return refuse(kDriveRoot);
    if (const auto canonical = canonical_or_none(data_dir);
        canonical && canonical->relative_path().empty())
        return refuse(kDriveRoot);
    if (find_game_executable(os, data_dir))
        return refuse("This folder holds the game itself, not only its data.");
    if (is_file(data_dir / "clientsettings.json")) return ok_status;
    if (is_folder(data_dir / "Mods") && has_marker_folder(data_dir)) return ok_status;
    return refuse("This isn't a Vintage Story data folder.");
}

Status replace_data_folder(const fs::path& backups_dir, std::string_view id,
                           const fs::path& data_dir, const BackupProgress& progress, Os os) {
    auto backup = find_backup(backups_dir, id);
    if (!backup) return Err{std::move(backup).error()};
    for (const SaveRef& save : backup->manifest.saves) {
        const fs::path stored = saves_store_path(backups_dir, save);
        std::error_code error;
        (void)fs::symlink_status(stored, error);
        if (!is_save_hash(save.hash) || error)
            return Err{io_error_at(stored,
                                   fmt::format("The save \"{}\" is missing from the backup store.",
                                               save.relative_path),
                                   IoKind::NotFound)};
    }
    if (auto checked = check_data_folder(data_dir, os); !checked) return checked;
    if (auto placed = check_restore_location(data_dir, backups_dir); !placed) return placed;

    std::error_code error;
    fs::create_directories(data_dir, error);
    if (error) return Err{path_io_error(data_dir, error)};
    RestorePlaces places = find_restore_places(data_dir, backups_dir);
    if (auto aside = set_aside(places); !aside) return aside;
    auto copied = copy_backup_into(backups_dir, *backup, places, progress);
    if (!copied) {
        undo_restore(places);
        return copied;
    }
    commit_restore(places, backup->manifest.left_out);
    return ok_status;
}

}  // namespace tovrin::backups
