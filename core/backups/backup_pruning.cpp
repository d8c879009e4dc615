// Pruning the saves store, deleting backups and the retention of old backups.

#include "core/backups/backup_pruning.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/backups/backup_listing.h"
#include "core/backups/backup_manifest.h"
#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/fsutil/temporary_name.h"
#include "core/mods/unicode_case.h"
#include "core/version.h"

namespace tovrin::backups {

namespace fs = std::filesystem;

namespace {

// The hashes named by every backup whose manifest reads; none when some manifest could not be
// read from the disk, so that the prune stops.
std::optional<std::set<std::string>> referenced_hashes(const fs::path& backups_dir) {
    std::set<std::string> hashes;
    std::error_code error;
    fs::directory_iterator entries(backups_dir, error);
    if (error) return std::nullopt;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path& path = entries->path();
        if (!is_backup_candidate(path)) continue;
        auto manifest = read_backup_manifest_checked(path);
        if (!manifest) {
            if (manifest.error() == ManifestFault::IoError) return std::nullopt;
            continue;
        }
        for (const SaveRef& save : manifest->saves) hashes.insert(save.hash);
    }
    if (error) return std::nullopt;
    return hashes;
}

std::string folder_key(std::string_view text) {
    while (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.remove_suffix(1);
    return mods::lower_case_full(text);
}

}  // namespace

void prune_saves_store(const fs::path& backups_dir) {
    const std::optional<std::set<std::string>> hashes = referenced_hashes(backups_dir);
    if (!hashes) return;
    const fs::path store = backups_dir / kSavesStoreName;
    std::error_code error;
    fs::directory_iterator entries(store, error);
    if (error) return;
    std::vector<fs::path> unreferenced;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = path_text(entries->path().filename());
        std::string_view stem = name;
        if (stem.ends_with(".dir")) {
            stem.remove_suffix(4);
        } else if (stem.ends_with(".file")) {
            stem.remove_suffix(5);
        } else {
            continue;
        }
        if (!hashes->contains(std::string(stem))) unreferenced.push_back(entries->path());
    }
    for (const fs::path& path : unreferenced) remove_path(path).ok();
}

void remove_backup_leftovers(const fs::path& backups_dir) {
    const auto remove_matching = [](const fs::path& folder, auto&& is_leftover) {
        std::error_code error;
        std::vector<fs::path> found;
        fs::directory_iterator entries(folder, error);
        for (; !error && entries != fs::directory_iterator(); entries.increment(error))
            if (is_leftover(path_text(entries->path().filename()), *entries))
                found.push_back(entries->path());
        for (const fs::path& path : found) remove_path(path).ok();
    };
    // The names of earlier versions carry no writer; no writer of today uses them.
    remove_matching(backups_dir, [](const std::string& name, const fs::directory_entry& entry) {
        std::error_code error;
        return name.ends_with(".zip.tmp") && entry.is_regular_file(error) &&
               !entry.is_symlink(error);
    });
    remove_matching(backups_dir / kSavesStoreName,
                    [](const std::string& name, const fs::directory_entry&) {
                        return name.ends_with(".file.tmp") || name.ends_with(".dir.tmp");
                    });
    // Today's temporaries name their writer: only those of a writer that is gone are left over.
    const WriterOfName any_temporary = [](std::string_view name) {
        return writer_of_any_temporary(name);
    };
    remove_leftovers_of_gone_writers(backups_dir, any_temporary);
    remove_leftovers_of_gone_writers(backups_dir / kSavesStoreName, any_temporary, true);
    prune_saves_store(backups_dir);
}

Status delete_backup(const fs::path& backups_dir, std::string_view id) {
    auto backup = find_backup(backups_dir, id);
    if (!backup) return Err{std::move(backup).error()};
    if (auto removed = remove_path(backup->path); !removed) return removed;
    prune_saves_store(backups_dir);
    return ok_status;
}

void apply_backup_retention(const fs::path& backups_dir, const fs::path& data_dir,
                            const std::optional<std::string>& game_version, std::uint32_t keep,
                            const std::optional<fs::path>& protect) {
    if (keep == 0) return;
    const std::string data_key = folder_key(path_text(data_dir));
    const std::optional<std::string> version =
        game_version ? normalize_version(*game_version) : std::nullopt;
    struct Candidate {
        fs::path path;
        std::optional<double> created;
    };
    std::vector<Candidate> same_source;
    for (ListedBackup& backup : scan_backup_root(backups_dir)) {
        const auto& source = backup.manifest.source_data_directory;
        if (!source || folder_key(*source) != data_key) continue;
        const auto& listed = backup.manifest.vintage_story_version;
        if ((listed ? normalize_version(*listed) : std::nullopt) != version) continue;
        same_source.push_back({backup.path, created_ms(backup.manifest.created_on_utc)});
    }
    std::stable_sort(same_source.begin(), same_source.end(),
                     [](const Candidate& a, const Candidate& b) {
                         if (a.created.has_value() != b.created.has_value())
                             return a.created.has_value();
                         return a.created && *a.created > *b.created;
                     });
    bool deleted = false;
    for (std::size_t i = keep; i < same_source.size(); ++i) {
        if (protect && same_path(same_source[i].path, *protect)) continue;
        if (remove_path(same_source[i].path)) deleted = true;
    }
    if (deleted) prune_saves_store(backups_dir);
}

}  // namespace tovrin::backups
