// Writing one data backup.

#include "core/backups/backup_writer.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <tbb/parallel_for.h>
#include <unistd.h>

#include "core/backups/backup_location.h"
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

void report(const BackupRequest& request, std::uint64_t done, std::uint64_t total,
            const std::string& label) {
    if (request.progress) request.progress(done, total, label);
}

// A null cancel flag means the backup can't be cancelled. The flag is only polled, so work already
// under way runs on until the next check.
bool cancelled(const BackupRequest& request) {
    return request.cancel != nullptr && request.cancel->load();
}

// A file whose size can't be read counts as 0 here instead of failing the backup; whether it can
// be stored is settled later, by store_save.
std::uint64_t save_size(const SaveSource& save) {
    if (save.is_directory) return folder_size(save.path);
    std::error_code error;
    const std::uint64_t size = fs::file_size(save.path, error);
    return error ? 0 : size;
}

// Adds up the same progress_count units that are counted off later, so empty items still move the
// bar: files of 0 and 500 bytes and a save of 2000 give 1 + 500 + 2000 = 2501. `sizes` stands in
// for the saves, which carry no size of their own.
std::uint64_t progress_total(const BackupSources& sources,
                             const std::vector<std::uint64_t>& sizes) {
    std::uint64_t total = 0;
    for (const DataFile& file : sources.files) total += progress_count(file.size);
    for (const std::uint64_t size : sizes) total += progress_count(size);
    return total;
}

// Whether each save is likely in the store already: an earlier backup names a save of that name,
// kind and size. Only chooses how the save is read (see store_save).
std::vector<bool> likely_stored(const fs::path& backups_dir, const BackupSources& sources,
                                const std::vector<std::uint64_t>& sizes) {
    // Sizes are compared as doubles, which is exact for whole numbers up to 2^53. A save whose
    // size changed finds no match and counts as not stored.
    std::set<std::tuple<std::string, bool, double>> named;
    for (const ListedBackup& backup : scan_backup_root(backups_dir))
        for (const SaveRef& save : backup.manifest.saves)
            named.emplace(save.relative_path, save.is_directory, save.size);
    std::vector<bool> likely;
    for (std::size_t i = 0; i < sources.saves.size(); ++i)
        likely.push_back(named.contains(
            {sources.saves[i].name, sources.saves[i].is_directory, static_cast<double>(sizes[i])}));
    return likely;
}

// The saves into the store, several at a time; the references in the saves' order. Progress is
// reported as each save starts, under one lock, and the first failure in that order is returned.
Result<std::vector<SaveRef>> store_saves(const BackupRequest& request, const BackupSources& sources,
                                         const std::vector<bool>& likely, std::uint64_t done,
                                         std::uint64_t total) {
    const std::size_t count = sources.saves.size();
    // One slot per save, sized before the tasks start. Each task writes only its own slot, so the
    // vector itself needs no lock.
    std::vector<std::optional<Result<SaveRef>>> stored(count);
    std::mutex progress_lock;
    tbb::parallel_for(std::size_t{0}, count, [&](std::size_t i) {
        const SaveSource& save = sources.saves[i];
        // Checked once per save, before it starts: saves already being stored are finished, and
        // those not yet begun fail with this error.
        if (cancelled(request)) {
            stored[i].emplace(Err{io_error_at(request.data_dir, "Cancelled.")});
            return;
        }
        {
            // The lock covers the callback and `done`, and is released before store_save so that
            // the copies can overlap. The callback is thus never entered by two of these tasks at
            // once, but it may be called from a worker thread.
            const std::lock_guard hold(progress_lock);
            report(request, done, total, "Saves/" + save.name);
        }
        stored[i].emplace(store_save(request.backups_dir, save.path, save.name, save.is_directory,
                                     likely[i], save.leave_out ? &*save.leave_out : nullptr));
        // Counts the size the store returned, not the one measured earlier, so `done` can end up
        // off `total` when a save changed in between. A failed save adds nothing.
        const std::lock_guard hold(progress_lock);
        if (stored[i]->ok()) done += progress_count(static_cast<std::uint64_t>((*stored[i])->size));
    });
    std::vector<SaveRef> refs;
    // Reads the slots by index, not by finishing time: if saves 2 and 5 both fail, the error of
    // save 2 is returned even when 5 failed first.
    for (auto& result : stored) {
        if (!result->ok()) return Err{std::move(*result).error()};
        refs.push_back(std::move(*result).value());
    }
    return refs;
}

// Steps 7 to 13 of a backup: everything that the clean-up undoes when it fails.
Status write_archive(const BackupRequest& request, const BackupSources& sources,
                     const std::vector<bool>& likely, const std::string& name,
                     const fs::path& temporary, std::uint64_t total, DataBackupManifest& manifest) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Err{path_io_error(temporary, os_io_source(errno))};
    // Closes the descriptor on every return path. It is declared before the ZipWriter, so the
    // writer is destroyed first, while the descriptor is still open.
    struct CloseFd {
        int fd;
        ~CloseFd() { ::close(fd); }
    } close_fd{fd};

    ZipWriter zip(fd);
    ArchiveProgress progress{0, total, request.progress ? &request.progress : nullptr};
    // Filled before the call below, which gets the same list; assigning it afterwards would
    // overwrite anything added there.
    manifest.left_out = sources.left_out;
    if (auto written = write_data_entries(zip, sources.files, temporary, request.data_dir,
                                          request.cancel, progress, manifest.left_out);
        !written)
        return written;

    manifest.id = name;
    manifest.created_on_utc = utc_now_text();
    manifest.source_data_directory = source_folder_text(request.data_dir);
    // A version that can't be normalized is kept as it was given.
    if (request.game_version)
        manifest.vintage_story_version =
            normalize_version(*request.game_version).value_or(*request.game_version);

    // The saves go to the store and not into the zip, so this empty folder entry records that
    // "Saves" had content, even when every entry in it was left out.
    if (sources.saves_folder_used) {
        if (auto added = zip.add_directory("Data/Saves/"); !added)
            return Err{io_error_at(temporary, added.error())};
    }
    // Continues the count from where the data entries left it. The saves must be stored before the
    // manifest is written, because the manifest holds their references.
    auto stored = store_saves(request, sources, likely, progress.done, total);
    if (!stored) return Err{std::move(stored).error()};
    manifest.saves = std::move(stored).value();
    if (auto written = write_small_entry(zip, std::string(kManifestName),
                                         write_backup_manifest(manifest), temporary);
        !written)
        return written;
    if (auto finished = zip.finish(); !finished)
        return Err{io_error_at(temporary, finished.error())};
    // Flushes the finished archive before write_data_backup renames it, so that the final name
    // isn't given to data the disk hasn't taken yet.
    if (::fsync(fd) != 0) return Err{path_io_error(temporary, os_io_source(errno))};
    return ok_status;
}

}  // namespace

// Splits one clock reading into whole seconds and a six-digit remainder: 1500000 microseconds
// after the epoch gives "1970-01-01T00:00:01.500000Z".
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

// Trailing separators are dropped so that "/games/data/" and "/games/data" are recorded as the
// same text.
std::string source_folder_text(const fs::path& data_dir) {
    std::string text = path_text(data_dir);
    while (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
    return text;
}

// Both folders are checked before anything is created. The archive is then built under a temporary
// name and takes its final one only when complete, so a failure in write_archive leaves no zip
// under that name.
Result<BackupSummary> write_data_backup(const BackupRequest& request) {
    std::error_code error;
    if (!fs::is_directory(request.data_dir, error))
        return Err{
            io_error_at(request.data_dir, "The data folder doesn't exist.", IoKind::NotFound)};
    if (auto usable = check_backups_folder(request.backups_dir); !usable)
        return Err{std::move(usable).error()};
    if (auto placed = check_backups_location(request.data_dir, request.backups_dir); !placed)
        return Err{std::move(placed).error()};
    const fs::path store = request.backups_dir / kSavesStoreName;
    fs::create_directories(store, error);
    if (error) return Err{path_io_error(store, error)};
    // Runs before this backup's own temporary file exists, so the clean-up can't meet it.
    remove_backup_leftovers(request.backups_dir);

    const std::time_t now = std::time(nullptr);
    // The name uses the local day, while the manifest's creation time is UTC; near midnight the
    // two can show different dates.
    std::tm local{};
    ::localtime_r(&now, &local);
    auto named = next_backup_name(request.backups_dir, backup_day_prefix(local));
    if (!named) return Err{std::move(named).error()};
    const std::string name = std::move(named).value();
    const fs::path zip_path = request.backups_dir / (name + ".zip");
    const fs::path temporary = unique_temporary_path(zip_path);

    auto sources = collect_backup_sources(request.data_dir, request.backups_dir);
    if (!sources) return Err{std::move(sources).error()};
    std::vector<std::uint64_t> sizes;
    // Kept in the order of `sources->saves`: likely_stored pairs the two lists by index.
    for (const SaveSource& save : sources->saves) sizes.push_back(save_size(save));
    const std::uint64_t total = progress_total(*sources, sizes);
    const std::vector<bool> likely = likely_stored(request.backups_dir, *sources, sizes);

    DataBackupManifest manifest;
    auto written = write_archive(request, *sources, likely, name, temporary, total, manifest);
    // The walk's list is the largest thing the backup holds; the listing below needs none of it.
    *sources = BackupSources{};
    if (!written) {
        // Some saves may have reached the store before the failure, with no finished backup naming
        // them, so the store is pruned as well. The result of the removal is ignored, and the
        // caller gets the error that stopped the backup.
        fs::remove(temporary, error);
        prune_saves_store(request.backups_dir);
        return Err{std::move(written).error()};
    }
    fs::rename(temporary, zip_path, error);
    if (error) return Err{path_io_error(zip_path, error)};
    // Reports the full total whatever the running count reached, so progress ends at 100%.
    report(request, total, total, "Done");

    // Prefers the summary the listing gives, found by its path text; the one built from the
    // manifest in memory serves when the listing doesn't hold the new backup.
    const std::string wanted = path_text(zip_path);
    for (BackupSummary& summary : list_backups(request.backups_dir))
        if (summary.path == wanted) return std::move(summary);
    return summarize_backup({zip_path, manifest});
}

// Retention runs only after a successful backup, so a failed one never costs an older backup. Its
// outcome doesn't change the returned summary.
Result<BackupSummary> make_data_backup(const BackupRequest& request, std::uint32_t max_backups,
                                       const std::optional<fs::path>& protect) {
    auto summary = write_data_backup(request);
    if (!summary) return summary;
    apply_backup_retention(request.backups_dir, request.data_dir, request.game_version, max_backups,
                           protect);
    return summary;
}

}  // namespace tovrin::backups
