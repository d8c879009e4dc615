// Walking the data folder for a backup.

#include "core/backups/backup_sources.h"

#include "core/backups/backup_location.h"
#include "core/backups/restore_aside.h"
#include "core/core_error.h"
#include "core/text/ascii.h"
#include "core/text/utf8.h"

namespace tovrin::backups {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> canonical_or_none(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::canonical(path, error);
    if (error) return std::nullopt;
    return canonical;
}

// The walk of one top-level entry. The backups folder is recognised by its path as this walk
// spells it (`skip`): below the top no link is followed, so one canonical comparison per
// top-level entry serves the whole tree.
class Walk {
public:
    Walk(BackupSources& sources, std::optional<fs::path> skip)
        : sources_(sources), skip_(std::move(skip)) {}

    Status entry(const fs::path& path, const std::string& relative, const fs::file_status& own) {
        if (fs::is_regular_file(own)) return add_file(path, relative, fs::file_size(path, error_));
        if (fs::is_symlink(own)) return link(path, relative);
        if (!fs::is_directory(own)) return leave_out(relative);
        if (skip_ && path == *skip_) return ok_status;
        std::error_code error;
        fs::directory_iterator entries(path, error);
        if (error) return leave_out(relative + "/");
        for (; entries != fs::directory_iterator(); entries.increment(error)) {
            const fs::path& inner = entries->path();
            const std::string name = inner.filename().native();
            if (!is_valid_utf8(name)) return Err{not_utf8_name_error(inner)};
            std::error_code status_error;
            const fs::file_status status = entries->symlink_status(status_error);
            if (status_error) continue;
            if (auto walked = entry(inner, relative + "/" + name, status); !walked) return walked;
        }
        if (error) return leave_out(relative + "/");
        return ok_status;
    }

private:
    Status add_file(const fs::path& path, const std::string& relative, std::uint64_t size) {
        sources_.files.push_back({path.native(), relative, error_ ? 0 : size});
        error_.clear();
        return ok_status;
    }

    // A link to a file is the file the game reads through it; any other link is named.
    Status link(const fs::path& path, const std::string& relative) {
        std::error_code error;
        const fs::file_status followed = fs::status(path, error);
        if (!error && fs::is_regular_file(followed))
            return add_file(path, relative, fs::file_size(path, error_));
        return leave_out(fs::is_directory(followed) ? relative + "/" : relative);
    }

    Status leave_out(std::string relative) {
        sources_.left_out.push_back(std::move(relative));
        return ok_status;
    }

    BackupSources& sources_;
    std::optional<fs::path> skip_;
    std::error_code error_;
};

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
    if (!target || !data_dir || lies_within(*data_dir, *target)) return own;
    return followed;
}

// The backups folder as a path below the top-level entry `path`, when it lies in it.
std::optional<fs::path> backups_below(const fs::path& path, const fs::file_status& status,
                                      const std::optional<fs::path>& backups) {
    if (!backups || !fs::is_directory(status)) return std::nullopt;
    const auto root = canonical_or_none(path);
    if (!root || !lies_within(*backups, *root)) return std::nullopt;
    if (*backups == *root) return path.lexically_normal();
    return (path / backups->lexically_relative(*root)).lexically_normal();
}

bool is_restore_folder(const std::string& name) {
    return name == kPreviousDataName || name == kCommittedDataName;
}

Status collect_saves(const fs::path& folder, const std::optional<fs::path>& backups,
                     BackupSources& sources) {
    std::error_code error;
    fs::directory_iterator saves(folder, error);
    if (error) return Err{path_io_error(folder, error)};
    for (; saves != fs::directory_iterator(); saves.increment(error)) {
        sources.saves_folder_used = true;
        const fs::path& path = saves->path();
        const std::string name = path.filename().native();
        if (!is_valid_utf8(name)) return Err{not_utf8_name_error(path)};
        std::error_code status_error;
        fs::file_status status = saves->symlink_status(status_error);
        if (status_error) continue;
        if (fs::is_symlink(status)) {
            // A linked world is the world the game opens; a linked folder is not followed.
            const fs::file_status followed = fs::status(path, status_error);
            if (status_error || !fs::is_regular_file(followed)) {
                sources.left_out.push_back("Saves/" + name +
                                           (fs::is_directory(followed) ? "/" : ""));
                continue;
            }
            status = followed;
        }
        if (!fs::is_directory(status) && !fs::is_regular_file(status)) {
            sources.left_out.push_back("Saves/" + name);
            continue;
        }
        SaveSource save{path, name, fs::is_directory(status), std::nullopt};
        if (save.is_directory) {
            save.leave_out = backups_below(path, status, backups);
            if (save.leave_out && *save.leave_out == path.lexically_normal()) continue;
        }
        sources.saves.push_back(std::move(save));
    }
    if (error) return Err{path_io_error(folder, error)};
    return ok_status;
}

}  // namespace

CoreError not_utf8_name_error(const fs::path& path) {
    return io_error_at(path,
                       "This name isn't valid UTF-8, so a backup can't keep it as it is. Rename "
                       "it, then back up again.",
                       IoKind::InvalidData);
}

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
        const std::string name = path.filename().native();
        if (!is_valid_utf8(name)) return Err{not_utf8_name_error(path)};
        const fs::file_status own =
            top_level_status(path, entries->symlink_status(status_error), data);
        if (status_error) continue;
        if (equals_ignoring_ascii_case(name, "Cache") || is_restore_folder(name)) continue;
        const std::optional<fs::path> skip = backups_below(path, own, backups);
        if (skip && *skip == path.lexically_normal()) continue;
        if (fs::is_directory(own) && equals_ignoring_ascii_case(name, "Saves")) {
            if (auto collected = collect_saves(path, backups, sources); !collected)
                return Err{std::move(collected).error()};
            continue;
        }
        if (auto walked = Walk(sources, skip).entry(path, name, own); !walked)
            return Err{std::move(walked).error()};
    }
    if (error) return Err{path_io_error(data_dir, error)};
    return sources;
}

}  // namespace tovrin::backups
