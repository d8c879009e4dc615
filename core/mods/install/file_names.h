// The names an archive install gives to what it writes: the installed zip's file name, and free
// names beside a path for set-aside copies (".tovrinbackup") and unpacking folders
// (".tovrin-extract"), which the first mods refresh of the next run recognises by name alone.
//
// Pure functions, except that unique_sibling_path asks the file system which names are taken.
// Any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/mods/install/archive_request.h"

namespace tovrin::mods {

inline constexpr std::string_view kBackupSuffix = ".tovrinbackup";
inline constexpr std::string_view kExtractSuffix = ".tovrin-extract";

// The file name a zip gets in the mod folder:
// 1. the release's file name cleaned by sanitize_file_name, when something is left of it, with
//    ".zip" appended unless its extension (after a "." past the first character) already is
//    "zip" in any letter case, so that the game and the scan always see a zip file;
// 2. else the file name of `existing` (the zip being replaced), unchanged apart from characters
//    that are not UTF-8;
// 3. else "{mod id}-{version}.zip", each cleaned ("mod" and "version" when nothing is left).
std::string release_file_name(const ArchiveInstallRequest& request,
                              const std::optional<std::filesystem::path>& existing);

// A free name next to `path`: the path's text followed by `suffix`, or while something (even a
// dangling link) is there, by `suffix` and 1, 2, 3, ...
std::filesystem::path unique_sibling_path(const std::filesystem::path& path,
                                          std::string_view suffix);

}  // namespace tovrin::mods
