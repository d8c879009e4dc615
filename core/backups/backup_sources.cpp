// Walking the data folder for a backup.

#include "core/backups/backup_sources.h"

#include "core/core_error.h"
#include "core/text/ascii.h"

namespace tovrin::backups {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> canonical_or_none(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::canonical(path, error);
    if (error) return std::nullopt;
    return canonical;
}

bool is_backups_folder(const fs::path& path, const std::optional<fs::path>& backups) {
    if (!backups) return false;
    const auto canonical = canonical_or_none(path);
    return canonical && *canonical == *backups;
}

void walk(const fs::path& path, const std::string& relative, const fs::file_status& own,
          const std::optional<fs::path>& backups, std::vector<DataFile>& files) {
    if (fs::is_regular_file(own)) {
        std::error_code error;
        const std::uint64_t size = fs::file_size(path, error);
        files.push_back({path.native(), relative, error ? 0 : size});
        return;
    }
    if (!fs::is_directory(own) || is_backups_folder(path, backups)) return;
    std::error_code error;
    fs::directory_iterator entries(path, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        std::error_code status_error;
        const fs::file_status status = entries->symlink_status(status_error);
        if (status_error) continue;
        walk(entries->path(), relative + "/" + path_text(entries->path().filename()), status,
             backups, files);
    }
}

bool is_within(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

// A top-level entry as the game sees it: a link to a folder counts as that folder (saves kept on
// another disk), unless it leads back to the data folder or above it, which would walk the data
// folder again.
fs::file_status top_level_status(const fs::path& path, const fs::file_status& own,
                                 const std::optional<fs::path>& data_dir) {
    if (!fs::is_symlink(own)) return own;
    std::error_code error;
    const fs::file_status followed = fs::status(path, error);
    if (error || !fs::is_directory(followed)) return own;
    const auto target = canonical_or_none(path);
    if (!target || !data_dir || is_within(*data_dir, *target)) return own;
    return followed;
}

}  // namespace

Result<BackupSources> collect_backup_sources(const fs::path& data_dir,
                                             const fs::path& backups_dir) {
    const std::optional<fs::path> backups = canonical_or_none(backups_dir);
    const std::optional<fs::path> data = canonical_or_none(data_dir);
    BackupSources sources;
    std::error_code error;
    fs::directory_iterator entries(data_dir, error);
    if (error) return Err{path_io_error(data_dir, error)};
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        std::error_code status_error;
        const fs::path& path = entries->path();
        const fs::file_status own =
            top_level_status(path, entries->symlink_status(status_error), data);
        if (status_error) continue;
        const std::string name = path_text(path.filename());
        if (equals_ignoring_ascii_case(name, "Cache")) continue;
        if (is_backups_folder(path, backups)) continue;
        if (fs::is_directory(own) && equals_ignoring_ascii_case(name, "Saves")) {
            std::error_code saves_error;
            fs::directory_iterator saves(path, saves_error);
            if (saves_error) return Err{path_io_error(path, saves_error)};
            for (; saves != fs::directory_iterator(); saves.increment(saves_error)) {
                sources.saves_folder_used = true;
                std::error_code save_error;
                const fs::file_status save_status = saves->symlink_status(save_error);
                if (save_error) continue;
                // A save that is a link is neither followed nor copied.
                if (!fs::is_directory(save_status) && !fs::is_regular_file(save_status)) continue;
                sources.saves.push_back({saves->path(), path_text(saves->path().filename()),
                                         fs::is_directory(save_status)});
            }
            if (saves_error) return Err{path_io_error(path, saves_error)};
            continue;
        }
        walk(path, name, own, backups, sources.files);
    }
    if (error) return Err{path_io_error(data_dir, error)};
    return sources;
}

}  // namespace tovrin::backups
