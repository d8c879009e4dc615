// Where the manager's log files lie, how they are named and how old ones are pruned.
//
// Files are "tovrin.YYYY-MM-DD.log" (the UTC date when the file was opened) in the manager
// folder's "Logs". Every regular file whose name begins with "tovrin" and ends with "log" counts
// as a manager log file; at most 14 are kept, the oldest by modification time going first.
// Problems while pruning go to a notice descriptor (standard error) and are otherwise ignored.
// Functions here touch only the given folder; any thread, no locks of their own.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/logging/log_time.h"

namespace tovrin::log {

inline constexpr std::string_view log_folder_name = "Logs";
inline constexpr std::string_view log_file_prefix = "tovrin";
inline constexpr std::string_view log_file_suffix = "log";
inline constexpr std::size_t log_files_kept = 14;

// The manager folder joined with "Logs".
std::filesystem::path log_folder(const std::filesystem::path& manager_dir);

// "tovrin." + the UTC date of `time` + ".log".
std::string log_file_name(Clock::time_point time);

// Whether `name` begins with "tovrin" and ends with "log".
bool is_manager_log_file_name(std::string_view name);

// Deletes the oldest manager log files in `folder` so that, once `next_file_name` is opened (or
// reopened: a file of that name already there counts once and is never deleted), at most `kept`
// manager log files exist. A missing folder holds nothing to prune. A folder that cannot be
// listed is reported as "Error reading the log directory/files: <reason>" and nothing is
// deleted; a file that cannot be deleted as "Failed to remove old log file <path>: <reason>",
// and pruning goes on with the next.
void prune_log_files(const std::filesystem::path& folder, std::string_view next_file_name,
                     std::size_t kept, int notice_fd);

}  // namespace tovrin::log
