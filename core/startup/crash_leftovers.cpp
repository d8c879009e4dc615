#include "core/startup/crash_leftovers.h"

#include "core/backups/backup_manifest.h"
#include "core/fsutil.h"
#include "core/fsutil/temporary_name.h"
#include "core/moddb/cache.h"
#include "core/moddb/download_files.h"

namespace tovrin {

namespace fs = std::filesystem;

namespace {

void clean(const fs::path& folder, const WriterOfName& writer_of, bool folders_too,
           std::vector<fs::path>& removed) {
    for (fs::path& path : remove_leftovers_of_gone_writers(folder, writer_of, folders_too))
        removed.push_back(std::move(path));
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
        clean(moddb::downloads_folder(*folders.manager_folder), moddb::writer_of_download, false,
              removed);
    }
    return removed;
}

}  // namespace tovrin
