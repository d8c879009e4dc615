// Names of data backups: "{day prefix}{NNN}" with the day prefix "%Y-%m-%d-" of the local date
// and NNN one more than the day's largest sequence, then "_1", "_2"... while the name is taken.
// Pure apart from listing the backups folder; any thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::backups {

std::string backup_day_prefix(const std::tm& local);

// The day sequence of an entry named `name`: the rest after `prefix`, every trailing ".zip"
// removed, cut at its first "_", read as an unsigned 32-bit number (a leading "+" allowed).
std::optional<std::uint32_t> backup_day_sequence(std::string_view prefix, std::string_view name);

// The next free backup name in `backups_dir` for the day `prefix`. The search is bounded: when
// `kNameTries` names in a row are taken (something answers for every name), it fails with Io at
// the backups folder.
inline constexpr std::uint32_t kNameTries = 10000;
Result<std::string> next_backup_name(const std::filesystem::path& backups_dir,
                                     std::string_view prefix);

}  // namespace tovrin::backups
