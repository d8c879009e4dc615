// Writing into the mod library: a downloaded release copied in (keep_in_mod_library) and an
// installed zip mod put away (find_or_store_release_file). A version already in the library is
// never written twice.
//
// No state and no lock: the callers run under the application's operation lock (or, for a
// download, write only a path nobody else writes). Blocks on file work; failures are CoreError::Io.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/core_error.h"
#include "core/mods/install/mod_library.h"
#include "core/result.h"

namespace tovrin::mods {

// The library file of that version: the one already there when it passes check_mod_archive
// (nothing is copied), else a copy of `source` put in place at mod_library_path. A library file
// that fails the check is moved to the trash first (its error when that fails), so a broken copy
// never stands in for a good download. The source is left alone.
Result<std::filesystem::path> keep_in_mod_library(const std::filesystem::path& library,
                                                  std::string_view mod_id,
                                                  std::string_view version,
                                                  const std::optional<std::string>& file_name,
                                                  const std::filesystem::path& source);

// keep_in_mod_library for a download that is of no further use once kept: the download itself is
// flushed to the disk and renamed into the library's place (the library never names a file whose
// bytes may not be there) instead of copied; only where it cannot be renamed (another file
// system) is it copied, and left. The download is gone when it was renamed; otherwise, on success
// or failure, it is where it was and the caller's to delete. Failures are those of
// keep_in_mod_library.
Result<std::filesystem::path> store_download_in_mod_library(
    const std::filesystem::path& library, std::string_view mod_id, std::string_view version,
    const std::optional<std::string>& file_name, const std::filesystem::path& download);

// Puts the installed zip `source` away into the library and gives its library path; the source
// is gone afterwards. It must pass check_mod_archive first (else its error, nothing moved). A
// library copy of that version that fails the check is moved to the trash, as keep_in_mod_library
// does. When the library already holds a good copy: the source is deleted when it holds the same
// bytes as the library's copy, and moved to the trash otherwise (a player's own or patched build
// is never lost). Else the source is moved to mod_library_path.
Result<std::filesystem::path> find_or_store_release_file(
    const std::filesystem::path& library, std::string_view mod_id, std::string_view version,
    const std::optional<std::string>& file_name, const std::filesystem::path& source);
// The same with the library's folders of a run that puts many mods away.
Result<std::filesystem::path> find_or_store_release_file(
    LibraryFolders& folders, std::string_view mod_id, std::string_view version,
    const std::optional<std::string>& file_name, const std::filesystem::path& source);

// Whether the two files hold the same bytes; false when either cannot be read.
bool same_file_contents(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace tovrin::mods
