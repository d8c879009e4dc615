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

bool take_digits(std::string_view& text, std::size_t exactly = 0) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0 || (exactly != 0 && digits != exactly)) return false;
    text.remove_prefix(digits);
    return true;
}

bool take(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// Whether `name` is a backup's name as this program gives them ("YYYY-MM-DD-NNN", maybe "_k")
// followed by `suffix`: only such temporaries are ours to remove from a folder the player chose.
bool is_backup_name_with(std::string_view name, std::string_view suffix) {
    if (!name.ends_with(suffix)) return false;
    name.remove_suffix(suffix.size());
    if (!take_digits(name, 4) || !take(name, '-') || !take_digits(name, 2) || !take(name, '-') ||
        !take_digits(name, 2) || !take(name, '-') || !take_digits(name))
        return false;
    return name.empty() || (take(name, '_') && take_digits(name) && name.empty());
}

// The writer of a temporary zip this program names ("." + backup name + ".zip" + its tail).
std::optional<long> writer_of_backup_temporary(std::string_view name) {
    const auto writer = writer_of_any_temporary(name);
    if (!writer) return std::nullopt;
    const std::size_t tail = name.rfind('.', name.size() - 5);  // the dot before the writer
    if (tail == std::string_view::npos || tail == 0) return std::nullopt;
    if (!is_backup_name_with(name.substr(1, tail - 1), ".zip")) return std::nullopt;
    return writer;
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
    // The names of earlier versions carry no writer; no writer of today uses them. Only names of
    // this program's form go: a player's "notes.zip.tmp" beside the backups stays.
    remove_matching(backups_dir, [](const std::string& name, const fs::directory_entry& entry) {
        std::error_code error;
        return is_backup_name_with(name, ".zip.tmp") && entry.is_regular_file(error) &&
               !entry.is_symlink(error);
    });
    remove_matching(
        backups_dir / kSavesStoreName, [](const std::string& name, const fs::directory_entry&) {
            for (std::string_view suffix : {".file.tmp", ".dir.tmp"})
                if (name.ends_with(suffix) &&
                    is_save_hash(std::string_view(name).substr(0, name.size() - suffix.size())))
                    return true;
            return false;
        });
    // Today's temporaries name their writer: only those of a writer that is gone are left over.
    const WriterOfName any_temporary = [](std::string_view name) {
        return writer_of_any_temporary(name);
    };
    remove_leftovers_of_gone_writers(backups_dir, writer_of_backup_temporary);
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
