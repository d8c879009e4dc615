// Putting a world copy back over its save, keeping the current save as "before-restore.vcdbs".

#include <fmt/format.h>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/worlds/world_copy.h"
#include "core/worlds/world_records.h"

namespace tovrin::worlds {

namespace fs = std::filesystem;

namespace {

// Turns the requested name into a path only if it is the kept save or stands in the record; any
// other text ends as a missing copy and is never joined to the folder.
Result<fs::path> copy_source(const fs::path& records, const fs::path& folder,
                             const fs::path& save, std::string_view file) {
    // The kept save has no record entry, so it is recognised by its fixed name.
    if (file == kBeforeRestoreFileName) return folder / kBeforeRestoreFileName;
    const WorldRecord record = read_world_record(records, save);
    for (const WorldBackup& copy : record.backups) {
        if (copy.file != file) continue;
        if (!is_plain_copy_name(copy.file)) break;
        return folder / copy.file;
    }
    return Err{io_error_at(save, std::string(kCopyMissing), IoKind::NotFound)};
}

// The save's name with ".tovrin-restore" after its "vcdbs" extension, beside the save.
fs::path temporary_save(const fs::path& save) {
    fs::path temporary = save;
    // Home.vcdbs becomes Home.vcdbs.tovrin-restore; replace_extension puts in the first dot
    // itself.
    temporary.replace_extension("vcdbs.tovrin-restore");
    return temporary;
}

}  // namespace

Status restore_world_copy(const fs::path& manager_dir, const fs::path& save,
                          std::string_view file) {
    const fs::path records = world_backups_folder(manager_dir);
    const fs::path folder = world_folder(records, save);
    auto source = copy_source(records, folder, save, file);
    if (!source) return Err{std::move(source).error()};

    std::error_code error;
    if (!fs::is_regular_file(*source, error))
        return Err{io_error_at(*source, std::string(kCopyMissing), IoKind::NotFound)};

    const fs::path temporary = temporary_save(save);
    // Must come before the current save is kept: the source may be before-restore.vcdbs itself,
    // which the next step overwrites. Restoring that file thus swaps it with the save.
    fs::copy_file(*source, temporary, fs::copy_options::overwrite_existing, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Err{path_io_error(*source, error)};
    }

    // Without a current save there is nothing to keep, and an earlier before-restore.vcdbs stays
    // as it is.
    if (fs::is_regular_file(save, error)) {
        const fs::path before = folder / kBeforeRestoreFileName;
        const fs::path partial = folder / (std::string(kBeforeRestoreFileName) + ".partial");
        fs::copy_file(save, partial, fs::copy_options::overwrite_existing, error);
        // Goes through a partial file, so a copy that fails halfway leaves the earlier
        // before-restore.vcdbs whole. A failed copy and a failed rename share the branch below.
        if (!error) fs::rename(partial, before, error);
        if (error) {
            // A separate code for the clean-up, so `error` still holds the cause for the message.
            std::error_code ignored;
            fs::remove(temporary, ignored);
            fs::remove(partial, ignored);
            return Err{io_error_at(
                save, fmt::format("Couldn't keep a copy of the current world, so nothing was "
                                  "restored: {}",
                                  os_io_source(error).text))};
        }
    }
    // The first step that touches the save; every failure above leaves it unchanged.
    return rename_with_retry(temporary, save);
}

}  // namespace tovrin::worlds
