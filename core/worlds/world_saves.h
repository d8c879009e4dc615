// The world saves of a data folder and the file times all world code uses. Blocking file work on
// the calling thread; never fails.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tovrin::worlds {

// The ".vcdbs" files (extension compared ignoring ASCII case) directly inside "Saves" of the data
// folder, newest first; files without a time last in listing order. Folders are left
// out; a link to a file is a world (the game plays it through the link); a missing or
// unlistable "Saves" folder gives an empty list.
std::vector<std::filesystem::path> list_world_saves(const std::filesystem::path& data_dir);

// Whole Unix milliseconds, the part below a millisecond dropped; none before 1970.
std::optional<double> system_time_to_unix_ms(std::filesystem::file_time_type time);

// The last-modified time of the file at `path` in Unix milliseconds (links followed), or none.
std::optional<double> file_modified_ms(const std::filesystem::path& path);

// The current time in whole Unix milliseconds.
double now_unix_ms();

}  // namespace tovrin::worlds
