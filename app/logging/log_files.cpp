/*
 * Names the daily log files and deletes the oldest ones when too many have gathered.
 * `prune_log_files` takes a complete listing of the folder, sorts it by modification time and
 * removes the surplus from the front. The file about to be opened is left out of the listing but
 * counted in the limit. Problems go to the notice descriptor and are not returned to the caller.
 */
#include "app/logging/log_files.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "app/logging/fd_output.h"
#include "core/core_error.h"

namespace tovrin::log {

namespace fs = std::filesystem;

namespace {

struct LogFile {
    fs::path path;
    fs::file_time_type modified;
};

// The manager log files in `folder` other than `next_file_name`; nothing when the folder
// cannot be listed completely (after reporting why), so a partial listing never prunes.
std::optional<std::vector<LogFile>> list_older_log_files(const fs::path& folder,
                                                         std::string_view next_file_name,
                                                         int notice_fd) {
    std::vector<LogFile> files;
    std::error_code ec;
    const auto report = [&] {
        write_notice(notice_fd, fmt::format("Error reading the log directory/files: {}",
                                            os_io_source(ec).text));
    };
    fs::directory_iterator it(folder, ec);
    // A folder that does not exist yet counts as having no files and is not reported.
    if (ec == std::errc::no_such_file_or_directory) return files;
    if (ec) {
        report();
        return std::nullopt;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const auto name = it->path().filename().string();
        std::error_code status_ec;
        const auto status = it->symlink_status(status_ec);
        if (status_ec || !fs::is_regular_file(status)) continue;  // links are never followed
        if (!is_manager_log_file_name(name) || name == next_file_name) continue;
        std::error_code time_ec;
        auto modified = fs::last_write_time(it->path(), time_ec);
        // A file whose time cannot be read sorts as the oldest, so it is among the first to be
        // removed.
        if (time_ec) modified = fs::file_time_type::min();
        files.push_back({it->path(), modified});
    }
    // A failed `increment` turns the iterator into the end iterator, so the loop may finish
    // through its own condition; the error has to be checked again here.
    if (ec) {
        report();
        return std::nullopt;
    }
    return files;
}

}  // namespace

fs::path log_folder(const fs::path& manager_dir) { return manager_dir / log_folder_name; }

std::string log_file_name(Clock::time_point time) {
    return fmt::format("{}.{}.{}", log_file_prefix, utc_date_text(time), log_file_suffix);
}

bool is_manager_log_file_name(std::string_view name) {
    // The size checks come first because `name.size()` minus the suffix length would wrap around
    // for a shorter name and make `substr` throw.
    return name.size() >= log_file_prefix.size() && name.size() >= log_file_suffix.size() &&
           name.substr(0, log_file_prefix.size()) == log_file_prefix &&
           name.substr(name.size() - log_file_suffix.size()) == log_file_suffix;
}

void prune_log_files(const fs::path& folder, std::string_view next_file_name, std::size_t kept,
                     int notice_fd) {
    auto files = list_older_log_files(folder, next_file_name, notice_fd);
    // The file opened next takes one of the places.
    const std::size_t others_kept = kept == 0 ? 0 : kept - 1;
    if (!files || files->size() <= others_kept) return;
    // The path breaks ties between equal times, so the choice does not depend on the listing
    // order.
    std::sort(files->begin(), files->end(), [](const LogFile& a, const LogFile& b) {
        return a.modified != b.modified ? a.modified < b.modified : a.path < b.path;
    });
    // With `kept` 5 and 7 older files, 4 may stay and the 3 oldest go. The early return above
    // ensures this subtraction cannot wrap.
    const std::size_t excess = files->size() - others_kept;
    for (std::size_t i = 0; i < excess; ++i) {
        std::error_code ec;
        // `remove` returns false without an error when the file is already gone, and that case
        // needs no notice. After a real failure the loop goes on with the next file.
        if (!fs::remove((*files)[i].path, ec) && ec) {
            write_notice(notice_fd,
                         fmt::format("Failed to remove old log file {}: {}",
                                     path_text((*files)[i].path), os_io_source(ec).text));
        }
    }
}

}  // namespace tovrin::log
