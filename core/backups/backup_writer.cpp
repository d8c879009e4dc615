// Writing one data backup.

#include "core/backups/backup_writer.h"

#include <chrono>
#include <ctime>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "core/backups/backup_naming.h"
#include "core/backups/backup_pruning.h"
#include "core/backups/save_store.h"
#include "core/backups/zip_writer.h"
#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/version.h"

namespace tovrin::backups {

namespace fs = std::filesystem;

namespace {

std::uint64_t progress_total(const BackupSources& sources) {
    std::uint64_t total = 0;
    for (const DataFile& file : sources.files) total += progress_count(file.size);
    for (const SaveSource& save : sources.saves) {
        std::uint64_t size = 0;
        std::error_code error;
        if (save.is_directory) {
            size = folder_size(save.path);
        } else {
            size = fs::file_size(save.path, error);
            if (error) size = 0;
        }
        total += progress_count(size);
    }
    return total;
}

void report(const BackupRequest& request, std::uint64_t done, std::uint64_t total,
            const std::string& label) {
    if (request.progress) request.progress(done, total, label);
}

bool cancelled(const BackupRequest& request) {
    return request.cancel != nullptr && request.cancel->load();
}

// Steps 7 to 13 of a backup: everything that the clean-up undoes when it fails.
Status write_archive(const BackupRequest& request, const BackupSources& sources,
                     const std::string& name, const fs::path& temporary, std::uint64_t total,
                     DataBackupManifest& manifest) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Err{path_io_error(temporary, os_io_source(errno))};
    struct CloseFd {
        int fd;
        ~CloseFd() { ::close(fd); }
    } close_fd{fd};

    ZipWriter zip(fd);
    ArchiveProgress progress{0, total, request.progress ? &request.progress : nullptr};
    if (auto written = write_data_entries(zip, sources.files, temporary, request.data_dir,
                                          request.cancel, progress);
        !written)
        return written;

    manifest.id = name;
    manifest.created_on_utc = utc_now_text();
    manifest.source_data_directory = source_folder_text(request.data_dir);
    if (request.game_version)
        manifest.vintage_story_version =
            normalize_version(*request.game_version).value_or(*request.game_version);

    if (sources.saves_folder_used) {
        if (auto added = zip.add_directory("Data/Saves/"); !added)
            return Err{io_error_at(temporary, added.error())};
    }
    std::uint64_t done = progress.done;
    for (const SaveSource& save : sources.saves) {
        if (cancelled(request)) return Err{io_error_at(request.data_dir, "Cancelled.")};
        report(request, done, total, "Saves/" + save.name);
        auto stored = store_save(request.backups_dir, save.path, save.name, save.is_directory);
        if (!stored) return Err{std::move(stored).error()};
        done += progress_count(static_cast<std::uint64_t>(stored->size));
        manifest.saves.push_back(std::move(stored).value());
    }
    if (auto written = write_small_entry(zip, std::string(kManifestName),
                                         write_backup_manifest(manifest), temporary);
        !written)
        return written;
    if (auto finished = zip.finish(); !finished)
        return Err{io_error_at(temporary, finished.error())};
    if (::fsync(fd) != 0) return Err{path_io_error(temporary, os_io_source(errno))};
    return ok_status;
}

}  // namespace

std::string utc_now_text() {
    const auto now = std::chrono::system_clock::now();
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}Z", utc.tm_year + 1900,
                       utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                       micros % 1000000);
}

std::string source_folder_text(const fs::path& data_dir) {
    std::string text = path_text(data_dir);
    while (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
    return text;
}

Result<BackupSummary> write_data_backup(const BackupRequest& request) {
    std::error_code error;
    if (!fs::is_directory(request.data_dir, error))
        return Err{io_error_at(request.data_dir, "The data folder doesn't exist.", IoKind::NotFound)};
    const fs::path store = request.backups_dir / kSavesStoreName;
    fs::create_directories(store, error);
    if (error) return Err{path_io_error(store, error)};

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const std::string name = next_backup_name(request.backups_dir, backup_day_prefix(local));
    const fs::path zip_path = request.backups_dir / (name + ".zip");
    const fs::path temporary = unique_temporary_path(zip_path);

    auto sources = collect_backup_sources(request.data_dir, request.backups_dir);
    if (!sources) return Err{std::move(sources).error()};
    const std::uint64_t total = progress_total(*sources);

    DataBackupManifest manifest;
    if (auto written = write_archive(request, *sources, name, temporary, total, manifest);
        !written) {
        fs::remove(temporary, error);
        prune_saves_store(request.backups_dir);
        return Err{std::move(written).error()};
    }
    fs::rename(temporary, zip_path, error);
    if (error) return Err{path_io_error(zip_path, error)};
    report(request, total, total, "Done");

    const std::string wanted = path_text(zip_path);
    for (BackupSummary& summary : list_backups(request.backups_dir))
        if (summary.path == wanted) return std::move(summary);
    return summarize_backup({zip_path, manifest});
}

Result<BackupSummary> make_data_backup(const BackupRequest& request, std::uint32_t max_backups,
                                       const std::optional<fs::path>& protect) {
    auto summary = write_data_backup(request);
    if (!summary) return summary;
    apply_backup_retention(request.backups_dir, request.data_dir, request.game_version,
                           max_backups, protect);
    return summary;
}

}  // namespace tovrin::backups
