// Writing the data files of a backup into the zip: the files are read in pieces, the pieces
// deflated in parallel on oneTBB's workers (each piece its own raw Deflate run ending on a byte
// boundary, so the pieces of one file join into one valid stream) and appended in walk order by
// one writer. At most `kPiecesInFlight` pieces exist at a time, so memory stays bounded whatever
// the sizes of the files.
//
// A file that can't be opened gets no entry, a warning naming it in the log and its relative path
// in `left_out`. The cancel flag
// is read before each file. Runs on the calling thread plus oneTBB's workers; the progress
// callback is called on the one writing thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/backups/backup_sources.h"
#include "core/backups/zip_writer.h"
#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::backups {

using BackupProgress =
    std::function<void(std::uint64_t done, std::uint64_t total, const std::string& label)>;

inline constexpr std::size_t kPieceSize = 256 * 1024;
inline constexpr std::size_t kPiecesInFlight = 20;

struct ArchiveProgress {
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    const BackupProgress* report = nullptr;
};

// Appends one entry "Data/{relative}" per file to `zip`. Fails with Io at the file on a read
// error, with Io at `archive_path` on a write error, and with "Cancelled." at `data_dir`.
Status write_data_entries(ZipWriter& zip, const std::vector<DataFile>& files,
                          const std::filesystem::path& archive_path,
                          const std::filesystem::path& data_dir, const std::atomic<bool>* cancel,
                          ArchiveProgress& progress, std::vector<std::string>& left_out);

// Deflates `bytes` whole into one entry (the manifest).
Status write_small_entry(ZipWriter& zip, const std::string& name, std::string_view bytes,
                         const std::filesystem::path& archive_path);

}  // namespace tovrin::backups
