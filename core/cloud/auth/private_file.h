// Files that hold secrets (identities, their backup copies, session caches): created readable and
// writable by their owner only. Blocking; any thread; callers keep two writers of one file apart.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tovrin::cloud {

// Creates or truncates `path` with mode 0600 (an existing file is set to 0600 first) and writes
// `bytes` to it directly.
std::error_code write_private_file(const std::filesystem::path& path, std::string_view bytes);

// Writes `bytes` to a new temporary file beside `path` (mode 0600) and renames it to `path` only
// when nothing is there; EEXIST when something is, and the temporary file is removed. A reader
// never sees a part of the file.
std::error_code create_private_file(const std::filesystem::path& path, std::string_view bytes);

// Creates `folder` with its missing parents; the folders this creates get mode 0700.
std::error_code create_private_folder(const std::filesystem::path& folder);

}  // namespace tovrin::cloud
