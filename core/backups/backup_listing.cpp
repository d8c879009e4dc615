// Finding, summarising and sorting the backups of a backups folder.

#include "core/backups/backup_listing.h"

#include <algorithm>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/text/ascii.h"
#include "core/text/timestamp.h"
#include "core/text/white_space.h"

namespace tovrin::backups {

namespace fs = std::filesystem;

namespace {

// Links are followed, so a link to a folder counts as one. On an error the status has no file type
// and the answer is false, so a missing or unreadable path is simply not a folder.
bool is_folder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::status(path, error));
}

// "YYYY-MM-DDTHH:MM:SS" with an optional fraction and no offset, read as UTC.
std::optional<double> naive_utc_ms(std::string_view text) {
    // 19 is the length of "YYYY-MM-DDTHH:MM:SS". The rest of the form is left to the parser once
    // the "Z" is added.
    if (text.size() < 19) return std::nullopt;
    std::string with_zone(text);
    with_zone += 'Z';
    return parse_timestamp_ms(with_zone);
}

}  // namespace

Status check_backups_folder(const fs::path& backups_dir) {
    if (backups_dir.native().find('\0') != std::string::npos)
        return Err{io_error_at(backups_dir, "a path cannot contain a NUL character",
                               IoKind::InvalidInput)};
    return ok_status;
}

bool is_backup_candidate(const fs::path& path) {
    const std::string name = path.filename().string();
    if (name.empty() || name == kSavesStoreName) return false;
    return is_folder(path) || equals_ignoring_ascii_case(path.extension().string(), ".zip");
}

// Tries the text as it stands first, so a zone it states wins over the assumption of UTC.
std::optional<double> created_ms(std::string_view created_on_utc) {
    const std::string_view text = trim_white_space(created_on_utc);
    if (auto ms = parse_timestamp_ms(text)) return ms;
    // Index 19 is the character just after the seconds. "2024-05-01T10:00:00.5" has a '.' there
    // and goes on to be read as UTC; a text with anything else there, such as an offset the first
    // parse refused, gets no date.
    if (text.size() > 19 && text[19] != '.') return std::nullopt;
    return naive_utc_ms(text);
}

std::uint64_t file_size_or_zero(const fs::path& path) {
    std::error_code error;
    const std::uint64_t size = fs::file_size(path, error);
    // On an error file_size returns the largest value of its type, which would wreck the sum in
    // folder_size.
    return error ? 0 : size;
}

std::uint64_t folder_size(const fs::path& folder) {
    std::uint64_t total = 0;
    FolderWalk walk(folder);
    while (auto entry = walk.next_walk_entry()) {
        std::error_code error;
        // The entry's own status, links not followed, tells a real folder from a link to one. A
        // link to a file adds the size of its target, and a broken link adds 0.
        const fs::file_status own = entry->symlink_status(error);
        if (error || fs::is_directory(own)) continue;
        if (fs::is_symlink(own) && is_folder(entry->path())) continue;
        total += file_size_or_zero(entry->path());
    }
    return total;
}

std::vector<ListedBackup> scan_backup_root(const fs::path& backups_dir) {
    std::vector<ListedBackup> found;
    if (!check_backups_folder(backups_dir)) return found;
    std::error_code error;
    fs::directory_iterator entries(backups_dir, error);
    if (error) return found;
    // An increment that fails turns the iterator into the end one, so the loop stops and keeps
    // what it has found.
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path& path = entries->path();
        if (!is_backup_candidate(path)) continue;
        auto manifest = read_backup_manifest(path);
        // Only an empty creation time drops a backup here. One that holds text but can't be parsed
        // is still listed, without a date.
        if (!manifest || manifest->created_on_utc.empty()) continue;
        found.push_back({path, std::move(*manifest)});
    }
    return found;
}

BackupSummary summarize_backup(const ListedBackup& backup) {
    BackupSummary summary;
    summary.id = path_text(backup.path.filename());
    summary.path = path_text(backup.path);
    summary.created_ms = created_ms(backup.manifest.created_on_utc);
    summary.source_data_directory = backup.manifest.source_data_directory;
    summary.game_version = backup.manifest.vintage_story_version;
    // A folder backup is walked whole for its size, so this is the slow part of a listing.
    summary.size_bytes = static_cast<double>(
        is_folder(backup.path) ? folder_size(backup.path) : file_size_or_zero(backup.path));
    summary.save_count = static_cast<std::uint32_t>(backup.manifest.saves.size());
    const auto& left_out = backup.manifest.left_out;
    // The smaller count keeps the range inside the vector: of 3 names all 3 are copied, of 80 the
    // first 50, while left_out_count still says 80.
    summary.left_out.assign(left_out.begin(),
                            left_out.begin() + std::min(left_out.size(), kLeftOutShown));
    summary.left_out_count = static_cast<std::uint32_t>(left_out.size());
    return summary;
}

std::vector<BackupSummary> list_backups(const fs::path& backups_dir) {
    std::vector<BackupSummary> summaries;
    for (const ListedBackup& backup : scan_backup_root(backups_dir))
        summaries.push_back(summarize_backup(backup));
    std::stable_sort(summaries.begin(), summaries.end(),
                     [](const BackupSummary& a, const BackupSummary& b) {
                         // A dated backup goes before an undated one. Two undated ones compare as
                         // equal, and the stable sort leaves them in the order they were found.
                         if (a.created_ms.has_value() != b.created_ms.has_value())
                             return a.created_ms.has_value();
                         return a.created_ms && *a.created_ms > *b.created_ms;
                     });
    return summaries;
}

Result<ListedBackup> find_backup(const fs::path& backups_dir, std::string_view id) {
    if (auto usable = check_backups_folder(backups_dir); !usable)
        return Err{std::move(usable).error()};
    // The id is joined to the folder below, so it must stay a single name: an absolute one would
    // replace backups_dir, and ".." would climb out of it. Refusing a leading dot also covers
    // ".saves".
    if (id.empty() || id.find_first_of("/\\:") != std::string_view::npos || id.front() == '.' ||
        id.find('\0') != std::string_view::npos)
        return Err{io_error_at(fs::path(std::string(id)), "not a backup", IoKind::InvalidInput)};
    const fs::path path = backups_dir / std::string(id);
    // Unlike the scan, this does not ask for a creation time, so a backup missing from the list
    // can still be found by its id.
    auto manifest = read_backup_manifest(path);
    if (!manifest) return Err{io_error_at(path, "This backup can't be read.", IoKind::InvalidData)};
    return ListedBackup{path, std::move(*manifest)};
}

}  // namespace tovrin::backups
