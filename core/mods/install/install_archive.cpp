// The three ways an archive lands on disk: a fresh zip, a replaced zip, a replaced folder.

#include "core/mods/install/install_archive.h"

#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/mods/install/archive_check.h"
#include "core/mods/install/archive_unpack.h"
#include "core/mods/install/file_copy.h"
#include "core/mods/install/file_moves.h"
#include "core/mods/install/file_names.h"
#include "core/mods/install/mod_library.h"
#include "core/mods/install/zip_file.h"
#include "core/text/ascii.h"

namespace tovrin::mods {

namespace fs = std::filesystem;

namespace {

std::error_code last_os_error() { return std::error_code(errno, std::generic_category()); }

// Deletes a file we wrote; never a folder, whatever is there now.
void remove_file_quietly(const fs::path& path) { ::unlink(path.c_str()); }

bool same_file_name(const fs::path& a, const fs::path& b, Os os) {
    if (os == Os::Linux) return a.native() == b.native();
    return equals_ignoring_ascii_case(a.native(), b.native());
}

CopyKind archive_copy_kind(const ArchiveInstallRequest& request) {
    return request.spent_archive ? CopyKind::SpentSourceLink : CopyKind::Bytes;
}

Result<fs::path> parent_of(const fs::path& path) {
    fs::path parent = path.parent_path();
    if (parent.empty() || !path.has_filename()) return Err{io_error_at(path, "no parent folder")};
    return parent;
}

// Where a fresh install puts the zip, once the name is known to be free (and not staged in
// `batch`, when given) and the folder exists.
Result<fs::path> fresh_target(const ArchiveInstallRequest& request, const fs::path& folder,
                              const StagedCopies* batch) {
    const fs::path target = folder / release_file_name(request, std::nullopt);
    if (something_exists_at(target) || (batch && batch->stages(target)))
        return Err{io_error_at(target, std::string(kNameTakenInModsFolder), IoKind::AlreadyExists)};
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return Err{path_io_error(folder, error)};
    return target;
}

Result<fs::path> install_fresh(const ArchiveInstallRequest& request, const fs::path& archive,
                               const fs::path& folder) {
    auto target = fresh_target(request, folder, nullptr);
    if (!target) return target;
    if (auto copied = move_file(archive, *target, archive_copy_kind(request)); !copied)
        return Err{std::move(copied).error()};
    return target;
}

// Keeps a copy of the replaced zip in the library when the request asks for it and the library
// lacks that version, leaving the installed file where it is: a second link to the same file
// where both lie on one file system, else a copy renamed into place.
Status keep_old_zip_in_library(const ArchiveInstallRequest& request, const fs::path& old_path,
                               const fs::path& library_root) {
    if (!request.old_version || !request.keep_replaced_in_library) return ok_status;
    if (!something_exists_at(old_path)) return ok_status;
    const std::optional<std::string> old_name = old_path.filename().string();
    if (find_cached_release_file(library_root, request.mod_id, *request.old_version, old_name))
        return ok_status;
    const fs::path kept =
        mod_library_path(library_root, request.mod_id, *request.old_version, old_name);
    if (auto created = create_parent_of(kept); !created) return created;
    struct stat status {};
    const bool plain_file = ::lstat(old_path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    if (plain_file && ::link(old_path.c_str(), kept.c_str()) == 0) {
        (void)sync_folder_entries(kept.parent_path());
        return ok_status;
    }
    return move_file(old_path, kept, CopyKind::Bytes);
}

// Puts the staged new zip at `new_path` and takes the old one at `old_path` away, so that one of
// the two is installed at every moment: the new file takes the old one's name in one swap (the
// old bytes now under the staged name) and is then renamed to its own name, and only then are
// the old bytes deleted. A file system that cannot swap gets the new file first and loses the old
// one after, so that a crash between leaves both rather than neither. `renamed_only` says that
// the new name is the old one's in another letter case, on a system that takes them as one. On
// failure the old file is in its place and the staged file is the caller's to remove.
Status put_new_zip_in_place(const fs::path& staged, const fs::path& new_path,
                            const fs::path& old_path, bool renamed_only) {
    auto rename_to_own_name = [&](const fs::path& from) -> std::error_code {
        if (!renamed_only) return rename_no_replace(from, new_path);
        if (::rename(from.c_str(), new_path.c_str()) != 0) return last_os_error();
        return {};
    };
    if (!exchange_paths(staged, old_path)) {
        if (auto error = rename_to_own_name(old_path)) {
            (void)exchange_paths(staged, old_path);
            return Err{path_io_error(new_path, error)};
        }
        (void)sync_folder_entries(new_path.parent_path());
        remove_file_quietly(staged);  // the old bytes
        return ok_status;
    }
    if (auto error = rename_to_own_name(staged)) return Err{path_io_error(new_path, error)};
    (void)sync_folder_entries(new_path.parent_path());
    // Where the two names are one, the rename has replaced the old file already.
    if (!renamed_only) remove_file_quietly(old_path);
    return ok_status;
}

Result<fs::path> replace_zip(const ArchiveInstallRequest& request, const fs::path& archive,
                             const fs::path& old_path, const fs::path& library_root, Os os) {
    auto parent = parent_of(old_path);
    if (!parent) return Err{std::move(parent).error()};
    const fs::path new_path = *parent / release_file_name(request, old_path);
    const bool same = same_file_name(new_path, old_path, os);
    if (!same && something_exists_at(new_path))
        return Err{io_error_at(new_path, std::string(kNewNameTaken), IoKind::AlreadyExists)};

    if (auto kept = keep_old_zip_in_library(request, old_path, library_root); !kept)
        return Err{std::move(kept).error()};
    // The same name: the new file replaces the old one in one rename.
    if (new_path.native() == old_path.native() || !something_exists_at(old_path)) {
        if (auto copied = move_file(archive, new_path, archive_copy_kind(request)); !copied)
            return Err{std::move(copied).error()};
        return new_path;
    }
    const fs::path staged = process_temporary_path(new_path);
    if (auto error =
            copy_into_new_file(archive, staged, CopyFlush::Sync, archive_copy_kind(request))) {
        remove_file_quietly(staged);
        return Err{path_io_error(staged, error)};
    }
    if (auto placed = put_new_zip_in_place(staged, new_path, old_path, same); !placed) {
        remove_file_quietly(staged);
        return Err{std::move(placed).error()};
    }
    return new_path;
}

// The folder that becomes the mod: the single top folder of the unpacked tree, or the tree.
Result<fs::path> unpacked_root(const fs::path& extraction) {
    std::error_code error;
    fs::directory_iterator entries(extraction, error);
    if (error) return Err{path_io_error(extraction, error)};
    std::vector<fs::path> top;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        if (error) break;
        top.push_back(entries->path());
    }
    struct stat status {};
    if (top.size() == 1 && ::lstat(top.front().c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return top.front();
    return extraction;
}

// Unpacks into `extraction`, which it creates; `created` tells the caller whether the folder is
// ours to remove afterwards.
Status unpack_into(const fs::path& archive_path, const fs::path& extraction, bool& created) {
    auto archive = open_zip_for_install(archive_path, true);
    if (!archive) return Err{path_io_error(archive_path, archive.error().source)};
    if (auto broken = unpack_limit_broken(archive->get()))
        return Err{io_error_at(archive_path, std::string(*broken), IoKind::InvalidData)};

    std::error_code error;
    fs::create_directories(extraction.parent_path(), error);
    if (error) return Err{path_io_error(extraction, error)};
    // Made here and now, never taken over: nobody else's files are in the unpacked tree.
    if (::mkdir(extraction.c_str(), 0755) != 0)
        return Err{path_io_error(extraction, last_os_error())};
    created = true;
    if (auto unpacked = unpack_archive(archive->get(), extraction); !unpacked)
        return Err{io_error_at(extraction, std::move(unpacked).error(), IoKind::InvalidData)};
    return ok_status;
}

// Puts the unpacked folder in the old one's place. Where the file system can, the two swap in one
// step, so the mod folder holds the old version or the new one at every moment, and the old
// one leaves with the unpacking folder; elsewhere the old folder is first set aside under a name
// that the next start puts back.
Result<fs::path> swap_in_folder(const fs::path& extraction, const fs::path& old_path) {
    auto root = unpacked_root(extraction);
    if (!root) return Err{std::move(root).error()};
    const bool had_old = something_exists_at(old_path);
    if (had_old && !exchange_paths(*root, old_path)) {
        (void)sync_folder_entries(old_path.parent_path());
        return old_path;  // the old tree is at *root now, removed with the unpacking folder
    }
    const fs::path backup = unique_sibling_path(old_path, kBackupSuffix);
    if (had_old) {
        if (auto error = rename_no_replace(old_path, backup))
            return Err{path_io_error(old_path, error)};
    }
    if (auto error = rename_no_replace(*root, old_path)) {
        if (had_old) (void)rename_no_replace(backup, old_path);
        return Err{path_io_error(old_path, error)};
    }
    if (had_old) (void)remove_path(backup);
    return old_path;
}

Result<fs::path> replace_folder(const fs::path& archive, const fs::path& old_path) {
    auto parent = parent_of(old_path);
    if (!parent) return Err{std::move(parent).error()};
    const fs::path extraction =
        unique_sibling_path(*parent / ("." + old_path.filename().native()), kExtractSuffix);

    bool created = false;
    Result<fs::path> result = [&]() -> Result<fs::path> {
        if (auto unpacked = unpack_into(archive, extraction, created); !unpacked)
            return Err{std::move(unpacked).error()};
        return swap_in_folder(extraction, old_path);
    }();
    // Best effort; already gone when the whole tree became the mod folder.
    if (created) (void)remove_path(extraction);
    return result;
}

}  // namespace

Result<fs::path> install_mod_archive(const ArchiveInstallRequest& request, const fs::path& archive,
                                     const fs::path& library_root, Os os) {
    if (auto checked = check_mod_archive(archive); !checked) return Err{std::move(checked).error()};
    struct Visitor {
        const ArchiveInstallRequest& request;
        const fs::path& archive;
        const fs::path& library_root;
        Os os;
        Result<fs::path> operator()(const ReplaceZip& target) const {
            return replace_zip(request, archive, target.path, library_root, os);
        }
        Result<fs::path> operator()(const ReplaceFolder& target) const {
            return replace_folder(archive, target.path);
        }
        Result<fs::path> operator()(const IntoModsFolder& target) const {
            return install_fresh(request, archive, target.folder);
        }
    };
    return std::visit(Visitor{request, archive, library_root, os}, request.target);
}

Result<fs::path> stage_fresh_install(const ArchiveInstallRequest& request, const fs::path& archive,
                                     StagedCopies& batch) {
    const auto* into = std::get_if<IntoModsFolder>(&request.target);
    if (into == nullptr) return Err{io_error_at(archive, "not a fresh install")};
    if (auto checked = check_mod_archive(archive); !checked) return Err{std::move(checked).error()};
    auto target = fresh_target(request, into->folder, &batch);
    if (!target) return target;
    if (auto staged = batch.stage(archive, *target, archive_copy_kind(request)); !staged)
        return Err{std::move(staged).error()};
    return target;
}

}  // namespace tovrin::mods
