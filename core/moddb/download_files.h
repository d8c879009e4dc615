// Where the Mod DB client keeps its files under the manager folder, and the name of a release
// file while it is downloaded: "{process id}-{mod id made a file name}-{number}.zip" in the
// downloads folder, deleted once it was installed or kept in the mod library. The process id lets
// the next start tell a download a killed process left behind. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin::moddb {

std::filesystem::path moddb_cache_folder(const std::filesystem::path& manager_dir);
std::filesystem::path mod_library_folder(const std::filesystem::path& manager_dir);
std::filesystem::path downloads_folder(const std::filesystem::path& manager_dir);

std::string download_file_name(long pid, std::string_view mod_id, std::uint64_t number);

// The process id in `name` when it has exactly the form download_file_name gives.
std::optional<long> writer_of_download(std::string_view name);

}  // namespace tovrin::moddb
