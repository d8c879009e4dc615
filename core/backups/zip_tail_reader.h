// Reading the last entry of a zip straight from the archive's end, without reading its whole
// central directory: a backup's manifest is its last entry, and a backup of tens of thousands of
// files has a central directory of megabytes, which every listing, prune and retention would
// otherwise parse once per kept backup.
//
// Only answers when everything checks out (the end records, the last central record ending
// exactly where the directory ends, its local header, the entry's length and CRC-32); any doubt
// is "no answer" and the caller reads the archive the general way. Blocking reads on the calling
// thread; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin::backups {

// The bytes of the archive's last central-directory entry when it is named `name`, stored or
// deflated, at most `cap` bytes long; none otherwise.
std::optional<std::string> read_last_zip_entry(const std::filesystem::path& archive,
                                               std::string_view name, std::uint64_t cap);

}  // namespace tovrin::backups
