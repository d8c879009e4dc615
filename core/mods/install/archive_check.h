// The check every downloaded mod file passes before it is installed or kept: it must be a zip
// archive that holds a "modinfo.json" at any depth. Only the archive's directory is read.
// Pure apart from reading the file; any thread.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::mods {

inline constexpr std::string_view kNotAModArchive =
    "The downloaded file is not a valid Vintage Story mod archive.";
inline constexpr std::string_view kNoManifestInArchive =
    "The downloaded file does not contain a modinfo.json manifest.";

// Succeeds when the file opens as a zip archive with an entry whose last name component (entry
// names split at "/" and "\") is "modinfo.json" ignoring ASCII case. Fails with Io at `path`: the
// system's error when the file cannot be opened, kNotAModArchive when it is not a zip archive,
// kNoManifestInArchive when no entry qualifies.
Status check_mod_archive(const std::filesystem::path& path);

}  // namespace tovrin::mods
