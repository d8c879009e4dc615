/*
 * Decides from entry names alone whether a file is a zip archive with a manifest. The quick reader
 * is tried first, and once it opens the file its answer is final, whether a manifest is found or
 * not. Otherwise libzip opens the file and its entries are walked up to the first match. Both
 * paths share one name test, so they agree on what counts as a manifest.
 */
#include "core/mods/install/archive_check.h"

#include <string>

#include <zip.h>

#include "core/core_error.h"
#include "core/mods/install/zip_file.h"
#include "core/mods/zip_fast_reader.h"
#include "core/text/ascii.h"

namespace tovrin::mods {

namespace {

// "a\b/ModInfo.JSON" matches by its last part. "modinfo.json/" leaves an empty last part, so a
// folder of that name does not.
bool names_manifest(std::string_view entry_name) {
    const std::size_t separator = entry_name.find_last_of("/\\");
    const std::string_view last =
        separator == std::string_view::npos ? entry_name : entry_name.substr(separator + 1);
    return equals_ignoring_ascii_case(last, "modinfo.json");
}

}  // namespace

Status check_mod_archive(const std::filesystem::path& path) {
    // An ordinary archive's names are read from its end records alone; libzip reads whatever the
    // quick reader leaves to it, so the verdicts and error texts stay libzip's.
    if (const auto quick = FastZipArchive::open(path)) {
        for (const auto& name : quick->names()) {
            if (names_manifest(name)) return ok_status;
        }
        return Err{io_error_at(path, std::string(kNoManifestInArchive))};
    }
    auto archive = open_zip_for_install(path, false);
    if (!archive) {
        if (archive.error().file_unreadable)
            return Err{path_io_error(path, archive.error().source)};
        return Err{io_error_at(path, std::string(kNotAModArchive))};
    }
    const zip_int64_t count = zip_get_num_entries(archive->get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* name =
            zip_get_name(archive->get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
        // An entry whose name libzip cannot give is passed over, and a later entry can still
        // qualify.
        if (name != nullptr && names_manifest(name)) return ok_status;
    }
    return Err{io_error_at(path, std::string(kNoManifestInArchive))};
}

}  // namespace tovrin::mods
