// Walking the data folder for a backup.

#include "core/backups/backup_sources.h"

#include <tbb/parallel_for.h>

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

// The entry's own type as the listing gave it: no query of the file system where the listing
// told the type, as it mostly does.
fs::file_status own_status(const fs::directory_entry& entry) {
    std::error_code error;
    if (entry.is_symlink(error)) return fs::file_status(fs::file_type::symlink);
    if (entry.is_directory(error)) return fs::file_status(fs::file_type::directory);
    if (entry.is_regular_file(error)) return fs::file_status(fs::file_type::regular);
    return fs::file_status(error ? fs::file_type::none : fs::file_type::unknown);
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
        std::vector<Listed> listed;
        std::error_code error;
        fs::directory_iterator entries(path, error);
        if (error) return leave_out(relative + "/");
        for (; entries != fs::directory_iterator(); entries.increment(error)) {
            std::string name = entries->path().filename().native();
            if (!is_valid_utf8(name)) return Err{not_utf8_name_error(entries->path())};
            listed.push_back({entries->path(), relative + "/" + name, own_status(*entries)});
        }
        const bool complete = !error;
        if (auto walked = walk_listed(listed); !walked) return walked;
        if (!complete) return leave_out(relative + "/");
        return ok_status;
    }

private:
    struct Listed {
        fs::path path;
        std::string relative;
        fs::file_status status;
    };

    // A folder's entries in listing order. A large folder is walked in parallel chunks, each
    // into its own part, and the parts are joined in order: the walk's order stays the
    // listing's, and the file queries of a folder of thousands of mods don't run one by one.
    Status walk_listed(const std::vector<Listed>& listed) {
        constexpr std::size_t kChunk = 16;
        if (listed.size() <= kChunk) {
            for (const Listed& each : listed)
                if (auto walked = entry(each.path, each.relative, each.status); !walked)
                    return walked;
            return ok_status;
        }
        const std::size_t chunks = (listed.size() + kChunk - 1) / kChunk;
        std::vector<BackupSources> parts(chunks);
        std::vector<std::optional<CoreError>> failures(chunks);
        tbb::parallel_for(std::size_t{0}, chunks, [&](std::size_t chunk) {
            Walk part(parts[chunk], skip_);
            const std::size_t end = std::min(listed.size(), (chunk + 1) * kChunk);
            for (std::size_t i = chunk * kChunk; i < end; ++i) {
                auto walked = part.entry(listed[i].path, listed[i].relative, listed[i].status);
                if (!walked) {
                    failures[chunk] = std::move(walked).error();
                    return;
                }
            }
        });
        for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
            if (failures[chunk]) return Err{std::move(*failures[chunk])};
            auto& files = parts[chunk].files;
            sources_.files.insert(sources_.files.end(), std::make_move_iterator(files.begin()),
                                  std::make_move_iterator(files.end()));
            auto& left_out = parts[chunk].left_out;
            sources_.left_out.insert(sources_.left_out.end(),
                                     std::make_move_iterator(left_out.begin()),
                                     std::make_move_iterator(left_out.end()));
        }
        return ok_status;
    }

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
