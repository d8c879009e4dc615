/*
 * Gathers the paths of removed leftovers from a fixed sequence of folders into one list that the
 * cleaning helpers append to. A single folder goes through clean; a tree is first listed by
 * folders_of_tree and then cleaned one folder at a time. The arguments of a call choose the rule
 * that recognises a leftover's name and whether folders may go as well as files. An optional
 * folder that is not set skips its whole group.
 */
#include "core/startup/crash_leftovers.h"

#include "core/backups/backup_manifest.h"
#include "core/fsutil.h"
#include "core/fsutil/temporary_name.h"
#include "core/moddb/cache.h"
#include "core/moddb/download_files.h"
#include "core/mods/configs/config_paths.h"
#include "core/modlists/store/list_ids.h"

namespace tovrin {

namespace fs = std::filesystem;

namespace {

void clean(const fs::path& folder, const WriterOfName& writer_of, bool folders_too,
           std::vector<fs::path>& removed) {
    for (fs::path& path : remove_leftovers_of_gone_writers(folder, writer_of, folders_too))
        removed.push_back(std::move(path));
}

// `folder` and every folder below it, never through a link; an unreadable part is passed over.
std::vector<fs::path> folders_of_tree(const fs::path& folder) {
    std::vector<fs::path> folders;
    std::error_code error;
    // symlink_status does not follow a link, so a root that is itself a link gives an empty list
    // and nothing behind it is cleaned.
    if (!fs::is_directory(fs::symlink_status(folder, error))) return folders;
    folders.push_back(folder);
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                          error);
    // A failed increment sets error and ends the walk; the folders found up to then are still
    // returned.
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        // The kind has its own error code, so an entry whose kind cannot be read is left out
        // without ending the walk. is_directory follows links, hence the extra is_symlink test.
        std::error_code kind_error;
        if (walk->is_directory(kind_error) && !walk->is_symlink(kind_error))
            folders.push_back(walk->path());
    }
    return folders;
}

void clean_tree(const fs::path& folder, std::vector<fs::path>& removed) {
    // The list is complete before the first removal, so the walk never runs over a folder that is
    // being changed.
    for (const fs::path& each : folders_of_tree(folder))
        clean(each, writer_of_any_temporary, false, removed);
}

}  // namespace

std::vector<fs::path> remove_crash_leftovers(const CrashLeftoverFolders& folders) {
    std::vector<fs::path> removed;
    for (const fs::path& folder : folders.mod_folders)
        clean(folder, writer_of_any_temporary, false, removed);
    if (folders.backups_folder) {
        clean(*folders.backups_folder, writer_of_any_temporary, false, removed);
        // A save folder is copied into the store as a temporary folder.
        clean(*folders.backups_folder / backups::kSavesStoreName, writer_of_any_temporary, true,
              removed);
    }
    if (folders.manager_folder) {
        const fs::path cache = moddb::moddb_cache_folder(*folders.manager_folder);
        clean(cache, writer_of_any_temporary, false, removed);
        clean(moddb::mod_records_folder(cache), writer_of_any_temporary, false, removed);
        // Downloads are recognised by a name rule of their own, not by that of temporary files.
        clean(moddb::downloads_folder(*folders.manager_folder), moddb::writer_of_download, false,
              removed);
        clean_tree(mods::config_undo_folder(*folders.manager_folder), removed);
        clean(*folders.manager_folder / modlists::kModlistsFolder, writer_of_any_temporary, false,
              removed);
        clean(*folders.manager_folder / modlists::kBackupsFolder, writer_of_any_temporary, false,
              removed);
    }
    if (folders.data_folder) clean_tree(mods::mod_config_folder(*folders.data_folder), removed);
    return removed;
}

}  // namespace tovrin
