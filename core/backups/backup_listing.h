// The backups of a backups folder: which entries are backups (`scan_backup_root`), their
// summaries newest first (`list_backups`), and looking one up by its id (`find_backup`).
// Listing never fails: an entry that is not a readable backup is not listed. BackupSummary and
// DataBackupList are declared once for JSON, the type registry and the page's TypeScript.
// Blocking file work on the calling thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/backups/backup_manifest.h"
#include "core/describe/describe.h"
#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::backups {

inline constexpr std::size_t kLeftOutShown = 50;

struct BackupSummary {
    std::string id;
    std::string path;
    std::optional<double> created_ms;
    std::optional<std::string> source_data_directory;
    std::optional<std::string> game_version;
    double size_bytes = 0;
    std::uint32_t save_count = 0;
    // The first kLeftOutShown of what the backup could not keep, and how many there were.
    std::vector<std::string> left_out;
    std::uint32_t left_out_count = 0;
    bool operator==(const BackupSummary&) const = default;
};

struct DataBackupList {
    std::vector<BackupSummary> backups;
    std::string location;
    std::optional<std::string> data_dir;
};

struct ListedBackup {
    std::filesystem::path path;
    DataBackupManifest manifest;
};

// A backups folder whose path text holds a NUL fails with Io at it: the system would cut the path
// there and act on another folder. A listing of such a folder lists nothing.
Status check_backups_folder(const std::filesystem::path& backups_dir);

// Whether an entry of the backups folder may be a backup: a folder (links followed) or a file
// whose extension is "zip" in any letter case, but never ".saves".
bool is_backup_candidate(const std::filesystem::path& path);

// The backups of the folder in listing order: folders and ".zip" files (not ".saves") whose
// manifest reads and has a creation time.
std::vector<ListedBackup> scan_backup_root(const std::filesystem::path& backups_dir);

// Summaries, newest first; undated ones last in listing order.
std::vector<BackupSummary> list_backups(const std::filesystem::path& backups_dir);

BackupSummary summarize_backup(const ListedBackup& backup);

// `CreatedOnUtc` as Unix milliseconds: RFC 3339, else "YYYY-MM-DDTHH:MM:SS[.f]" taken as UTC.
std::optional<double> created_ms(std::string_view created_on_utc);

// The bytes of every file below `folder`; links to folders are not entered.
std::uint64_t folder_size(const std::filesystem::path& folder);
std::uint64_t file_size_or_zero(const std::filesystem::path& path);

// A backup by its id, a plain name directly inside the backups folder. Fails with "not a
// backup" at the id, or "This backup can't be read." at the backup's path.
Result<ListedBackup> find_backup(const std::filesystem::path& backups_dir, std::string_view id);

}  // namespace tovrin::backups

namespace tovrin {

template <>
inline constexpr auto describe<backups::BackupSummary> = desc::record(
    "BackupSummary", desc::doc("One data-folder backup."),
    desc::field("id", &backups::BackupSummary::id,
                desc::doc("File or folder name inside the backup root.")),
    desc::field("path", &backups::BackupSummary::path),
    desc::field("createdMs", &backups::BackupSummary::created_ms),
    desc::field("sourceDataDirectory", &backups::BackupSummary::source_data_directory),
    desc::field("gameVersion", &backups::BackupSummary::game_version),
    desc::field("sizeBytes", &backups::BackupSummary::size_bytes),
    desc::field("saveCount", &backups::BackupSummary::save_count),
    desc::field("leftOut", &backups::BackupSummary::left_out,
                desc::doc("What the data folder held but the backup could not keep (the first "
                          "50; a folder ends with \"/\").")),
    desc::field("leftOutCount", &backups::BackupSummary::left_out_count));

template <>
inline constexpr auto describe<backups::DataBackupList> = desc::record(
    "DataBackupList", desc::doc("The data-folder backups and where they are kept."),
    desc::field("backups", &backups::DataBackupList::backups),
    desc::field("location", &backups::DataBackupList::location),
    desc::field("dataDir", &backups::DataBackupList::data_dir,
                desc::doc("Backups made from the current data folder (restore makes most sense "
                          "for those).")));

}  // namespace tovrin
