// What the Mod DB client asks of an archive install: where the new copy goes and the names and
// versions that name it. Built by the caller; plain values, any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace tovrin::mods {

// An update of an installed zip mod: the path of that zip file.
struct ReplaceZip {
    std::filesystem::path path;
};
// An update of an unpacked mod: the path of that mod folder.
struct ReplaceFolder {
    std::filesystem::path path;
};
// A fresh install into this folder (the data folder's "Mods").
struct IntoModsFolder {
    std::filesystem::path folder;
};

using ArchiveTarget = std::variant<ReplaceZip, ReplaceFolder, IntoModsFolder>;

struct ArchiveInstallRequest {
    ArchiveTarget target;
    // Part of the fallback file name and of the library path of a replaced copy.
    std::string mod_id;
    // The version being installed; part of the fallback file name.
    std::string version;
    // The version of the installed copy being replaced; none for a fresh install.
    std::optional<std::string> old_version;
    // The release's own file name as the Mod DB gives it.
    std::optional<std::string> file_name;
    // Keep a replaced zip in the mod library instead of deleting it.
    bool keep_replaced_in_library = false;
    // The archive is a download that the caller deletes once it is installed: a new zip may then
    // be the archive's own file under its new name instead of a copy (CopyKind::SpentSourceLink).
    bool spent_archive = false;
};

}  // namespace tovrin::mods
