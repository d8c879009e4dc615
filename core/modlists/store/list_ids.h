// List ids: every stored list (a saved modlist, an automatic backup, a group) is named by its
// path relative to the manager folder with "/" between the parts, and every file operation on
// stored lists goes through resolve_list_id first. Valid ids, compared exactly (case counts):
//   Modlists/<name>.json, Modlists/<folder>/<name>.json   modlist
//   Modlists/<name>.tovringroup                            group
//   Backups/<name>.json                                    backup
//
// Pure functions (list_id_of_path and file_modified_ms only look at the path or its metadata);
// any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/core_error.h"
#include "core/describe/describe.h"
#include "core/result.h"

namespace tovrin::modlists {

enum class ModlistKind { Modlist, Backup, Group };

inline constexpr std::string_view kModlistsFolder = "Modlists";
inline constexpr std::string_view kBackupsFolder = "Backups";
inline constexpr std::string_view kGroupExtension = "tovringroup";
inline constexpr std::string_view kNotAStoredList = "Not a modlist in the manager folder.";

struct ResolvedListId {
    std::filesystem::path path;
    ModlistKind kind = ModlistKind::Modlist;
};

// The file an id names and its kind; Io at the id with kNotAStoredList for any other form (a
// part empty, "." or "..", or holding "\" or ":"). Looks only at the text.
Result<ResolvedListId> resolve_list_id(const std::filesystem::path& manager_folder,
                                       std::string_view id);

// The id of a file inside the manager folder (whole components compared), when
// resolve_list_id accepts it; none otherwise.
std::optional<std::string> list_id_of_path(const std::filesystem::path& manager_folder,
                                           const std::filesystem::path& path);

// The most bytes of the name part of a new list's file name. With the extension and the
// temporary name of an atomic update it stays inside the 255 bytes that every common file system
// takes for one name; the list itself keeps its whole name.
inline constexpr std::size_t kMostListFileNameBytes = 200;

// The id a new list of that kind and name gets: "Backups/" or "Modlists/", the name made a safe
// file name (fallback "Modlist", or "Modlist group" for a group) and cut at a character boundary
// to kMostListFileNameBytes, then ".json" or ".tovringroup".
std::string stored_list_id(ModlistKind kind, std::string_view name);

// The file's last-modified time in Unix milliseconds; none when its metadata cannot be read or
// the time lies before 1970.
std::optional<double> file_modified_ms(const std::filesystem::path& path);

}  // namespace tovrin::modlists

namespace tovrin {

template <>
inline constexpr auto describe<modlists::ModlistKind> =
    desc::enumeration("ModlistKind", desc::doc("The kind of a stored list."),
                      desc::value(modlists::ModlistKind::Modlist, "modlist"),
                      desc::value(modlists::ModlistKind::Backup, "backup"),
                      desc::value(modlists::ModlistKind::Group, "group"));

}  // namespace tovrin
