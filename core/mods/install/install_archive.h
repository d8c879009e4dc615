// Installing one downloaded mod archive into the game's mod folders: copied in unchanged as a zip
// file (for a spent archive, its own file under the new name where it can be), or unpacked into a
// folder when the copy it replaces is an unpacked folder. A replaced copy stays installed until the
// new one is complete beside it and then leaves in the same step in which the new one arrives (a
// rename over it, or a swap of the two names; a replaced zip the library keeps is copied there
// first), so neither a failed update nor a process killed at any moment leaves the mod missing.
// Where the file system cannot swap two names, a replaced zip goes just after the new one arrives
// (a kill between leaves both), and a replaced folder is set aside as ".tovrinbackup" first.
// Leftovers of a crash carry names that the start-up clean-ups recognise
// (clean_interrupted_installs, crash_leftovers.h).
//
// Every check that can refuse (the archive check, a name collision, the unpacking limits, the
// unpacking itself) runs before anything installed is touched. Names that differ only in letter
// case are different files where the file system says so (Linux), so nothing is replaced or
// deleted because its name looks alike.
//
// Synchronous, on the calling thread, without locks of its own: every caller (install, update,
// fixing dependencies, applying a modlist) holds the application's operation lock, so two archive
// installs never overlap. It neither downloads, reports progress nor logs.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/core_error.h"
#include "core/mods/install/archive_request.h"
#include "core/mods/install/staged_copies.h"
#include "core/platform/os.h"
#include "core/result.h"

namespace tovrin::mods {

inline constexpr std::string_view kNameTakenInModsFolder =
    "A file with this name already exists in the Mods folder.";
inline constexpr std::string_view kNewNameTaken =
    "Another file in the Mods folder already has the new release's name.";

// Installs `archive` (read, never moved or deleted; with `spent_archive`, a new zip may be a
// second name of its file) as `request` says; `library_root` is the mod
// library, used only to keep a replaced zip. The result is the path that now holds the mod: the
// new zip file, or the replaced folder's own path. Failures are CoreError::Io naming the path in
// question (the archive, the target, the unpacking folder or the old copy); the texts of the
// refusals are the constants above, kArchiveTooLarge and kArchiveTooManyEntries. `os` decides
// whether a new zip name equal to the old one apart from letter case is the same file.
Result<std::filesystem::path> install_mod_archive(const ArchiveInstallRequest& request,
                                                  const std::filesystem::path& archive,
                                                  const std::filesystem::path& library_root,
                                                  Os os = current_os());

// The fresh install of install_mod_archive (an IntoModsFolder request) made part of `batch`:
// the same checks and refusals (a name taken in the folder or by a copy already staged there is
// kNameTakenInModsFolder), then the copy is staged for the new zip's path, which is returned. The
// mod is in place only once the batch's commit() says so for that path.
Result<std::filesystem::path> stage_fresh_install(const ArchiveInstallRequest& request,
                                                  const std::filesystem::path& archive,
                                                  StagedCopies& batch);

}  // namespace tovrin::mods
