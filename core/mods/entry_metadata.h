// What the mods code reads about a folder entry: its kind, size and last-write time, links
// followed, at the file system's full resolution; and the small reads of mod files (a manifest or
// an icon) with a byte cap, which refuse anything that is not a regular file so that a named pipe
// or a device in a mods folder can never block or flood a scan.
//
// Plain values and blocking reads on the calling thread; no state, no locks, nothing logged.
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"

namespace tovrin::mods {

// A last-write time since the Unix epoch; negative seconds lie before 1970.
struct FileTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;  // 0 to 999,999,999
    auto operator<=>(const FileTime&) const = default;
};

struct EntryMetadata {
    bool is_directory = false;
    bool is_regular_file = false;
    std::uint64_t size = 0;
    std::optional<FileTime> modified;
};

// The entry's metadata, links followed; none when it cannot be read.
std::optional<EntryMetadata> read_entry_metadata(const std::filesystem::path& path);

// Whole milliseconds since the Unix epoch, the remainder dropped; none before the epoch.
std::optional<double> modified_ms(const FileTime& time);

// Why a capped read failed: the system's error text, or `too_large` when the file holds more
// than the cap.
struct ReadFailure {
    std::string text;
    bool too_large = false;
};

// Reads the whole regular file at `path` (links followed) when it holds at most `cap` bytes.
// A file that is not a regular file fails with the system's text for EINVAL.
Result<std::string, ReadFailure> read_file_capped(const std::filesystem::path& path,
                                                  std::uint64_t cap);

}  // namespace tovrin::mods
