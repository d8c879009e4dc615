/*
 * Places a release file in the library, or reuses the copy already there, and gives the path where
 * it stands. Each route first asks usable_library_copy, which trashes a copy that fails the
 * archive check, and writes only if no usable one is found. The two download routes get there
 * through library_place and differ in how the bytes arrive; the route for installed zips also
 * checks the source and disposes of it. Nothing is kept between calls except in a LibraryFolders
 * the caller passes in.
 */
#include "core/mods/install/library_store.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "core/fsutil.h"
#include "core/mods/changes/trash.h"
#include "core/mods/install/archive_check.h"
#include "core/mods/install/file_copy.h"
#include "core/mods/install/file_moves.h"
#include "core/mods/install/mod_library.h"

namespace tovrin::mods {

namespace fs = std::filesystem;

namespace {

// The library's file of that version when it passes the archive check. One that fails it (a
// broken or cut-off copy) goes to the trash, so that a good copy takes its place; when even that
// fails, its error.
Result<std::optional<fs::path>> usable_library_copy(LibraryFolders& folders,
                                                    std::string_view mod_id,
                                                    std::string_view version,
                                                    const std::optional<std::string>& file_name) {
    auto found = find_cached_release_file(folders, mod_id, version, file_name);
    if (!found || check_mod_archive(*found)) return found;
    // The look-up prefers the exact mod_library_path, so with the bad file gone no regular file
    // stands at that path. Another file in the version folder is not tried in the same call.
    if (auto trashed = move_to_trash(*found); !trashed) return Err{std::move(trashed).error()};
    return std::optional<fs::path>{};
}

// Where a kept copy of that version is: the usable library file that holds it already (`taken`),
// else mod_library_path, where a new copy goes.
struct LibraryPlace {
    fs::path path;
    bool taken = false;
};

Result<LibraryPlace> library_place(const fs::path& library, std::string_view mod_id,
                                   std::string_view version,
                                   const std::optional<std::string>& file_name) {
    LibraryFolders folders(library);
    auto found = usable_library_copy(folders, mod_id, version, file_name);
    if (!found) return Err{std::move(found).error()};
    if (*found) return LibraryPlace{**found, true};
    return LibraryPlace{mod_library_path(folders, mod_id, version, file_name), false};
}

std::error_code flush_file(const fs::path& path) {
    // fsync works on a read-only descriptor and covers data written through earlier ones. With
    // O_NOFOLLOW a link at the path gives an error instead of flushing its target.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::error_code(errno, std::generic_category());
    std::error_code error;
    // errno is read before close, which may overwrite it.
    if (::fsync(fd) != 0) error = std::error_code(errno, std::generic_category());
    ::close(fd);
    return error;
}

}  // namespace

Result<fs::path> keep_in_mod_library(const fs::path& library, std::string_view mod_id,
                                     std::string_view version,
                                     const std::optional<std::string>& file_name,
                                     const fs::path& source) {
    auto place = library_place(library, mod_id, version, file_name);
    if (!place) return Err{std::move(place).error()};
    if (place->taken) return place->path;
    if (auto copied = move_file(source, place->path, CopyKind::Bytes); !copied)
        return Err{std::move(copied).error()};
    return place->path;
}

Result<fs::path> store_download_in_mod_library(const fs::path& library, std::string_view mod_id,
                                               std::string_view version,
                                               const std::optional<std::string>& file_name,
                                               const fs::path& download) {
    auto place = library_place(library, mod_id, version, file_name);
    if (!place) return Err{std::move(place).error()};
    if (place->taken) return place->path;
    const fs::path& target = place->path;
    if (auto created = create_parent_of(target); !created) return Err{std::move(created).error()};
    if (auto error = flush_file(download)) return Err{path_io_error(download, error)};
    // rename replaces a file already at the target in one step. Whatever the reason it fails, not
    // just a different file system, the copy is tried next, and the download then stays for the
    // caller to delete.
    if (::rename(download.c_str(), target.c_str()) != 0) {
        if (auto copied = move_file(download, target, CopyKind::Bytes); !copied)
            return Err{std::move(copied).error()};
        return target;
    }
    // The download is the library's file now, whatever the folder's sync says: the caller must
    // not be sent to a download that is gone.
    (void)sync_folder_entries(target.parent_path());
    return target;
}

bool same_file_contents(const fs::path& a, const fs::path& b) {
    std::error_code error_a, error_b;
    const auto size_a = fs::file_size(a, error_a);
    const auto size_b = fs::file_size(b, error_b);
    if (error_a || error_b || size_a != size_b) return false;
    std::ifstream in_a(a, std::ios::binary), in_b(b, std::ios::binary);
    if (!in_a || !in_b) return false;
    // Both 64 KiB blocks live on the stack, so the calling thread needs more than 128 KiB of it.
    std::array<char, 64 * 1024> buffer_a{}, buffer_b{};
    // Files of 100,000 bytes take two rounds: 65,536 bytes, then 34,464, where the short read sets
    // eof and ends the loop. At exactly 65,536 bytes the second round reads nothing and compares
    // two empty ranges as equal.
    while (in_a && in_b) {
        in_a.read(buffer_a.data(), buffer_a.size());
        in_b.read(buffer_b.data(), buffer_b.size());
        if (in_a.gcount() != in_b.gcount()) return false;
        if (!std::equal(buffer_a.begin(), buffer_a.begin() + in_a.gcount(), buffer_b.begin()))
            return false;
    }
    // A read that stopped for another reason than the end of the file leaves eof unset, so files
    // that were not read through do not count as equal.
    return in_a.eof() && in_b.eof();
}

Result<fs::path> find_or_store_release_file(const fs::path& library, std::string_view mod_id,
                                            std::string_view version,
                                            const std::optional<std::string>& file_name,
                                            const fs::path& source) {
    LibraryFolders folders(library);
    return find_or_store_release_file(folders, mod_id, version, file_name, source);
}

Result<fs::path> find_or_store_release_file(LibraryFolders& folders, std::string_view mod_id,
                                            std::string_view version,
                                            const std::optional<std::string>& file_name,
                                            const fs::path& source) {
    // Checked before the library is looked at, so a bad source changes nothing there, not even a
    // broken copy.
    if (auto checked = check_mod_archive(source); !checked) return Err{std::move(checked).error()};
    auto usable = usable_library_copy(folders, mod_id, version, file_name);
    if (!usable) return Err{std::move(usable).error()};
    if (const auto& found = *usable) {
        if (same_file_contents(source, *found)) {
            std::error_code error;
            // remove gives false with no error set when the file was already gone, so that case
            // gets an error code of its own here.
            if (!fs::remove(source, error) || error)
                return Err{path_io_error(source, error ? error : std::make_error_code(std::errc::no_such_file_or_directory))};
        } else if (auto trashed = move_to_trash(source); !trashed) {
            return Err{std::move(trashed).error()};
        }
        return *found;
    }
    // Reached when no usable copy was found: either there was none or a broken one has just been
    // trashed.
    const fs::path target = mod_library_path(folders, mod_id, version, file_name);
    if (auto moved = move_into_library(source, target); !moved) return Err{std::move(moved).error()};
    return target;
}

}  // namespace tovrin::mods
