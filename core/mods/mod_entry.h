// Reading one candidate of the mods folders: deciding whether it is a mod and of which kind
// (a folder with a modinfo.json, a zip, a loose .cs or .dll file), building its `InstalledMod`
// record from the file system and its manifest, and loading its icon. All candidates of a scan
// are read in parallel on the oneTBB worker pool, one result slot per candidate, so the results
// keep the candidates' order.
//
// Nothing that goes wrong with one candidate stops the others: it becomes the mod's `error`, or
// the candidate is not a mod, or the mod has no icon. Reads are capped: a manifest at
// `kMaxManifestBytes` (zip entry or file), an icon at `kMaxIconBytes`.
//
// Threads: each read touches only its own candidate's files and record. The only shared state is
// the zip scan cache (core/mods/zip_scan_cache.h), locked for a lookup and for a store, never
// while a file is read. Two reads of one path must not run at once; a scan's candidates are
// distinct paths. Nothing is logged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mods/entry_metadata.h"
#include "core/mods/installed_mod.h"
#include "core/mods/zip_scan_cache.h"

namespace tovrin::mods {

inline constexpr std::string_view kManifestFileName = "modinfo.json";
inline constexpr std::string_view kDefaultIconFileName = "modicon.png";
inline constexpr std::uint64_t kMaxManifestBytes = 1'048'576;
inline constexpr std::uint64_t kMaxIconBytes = 4'194'304;

inline constexpr std::string_view kCodeModDescription =
    "This code mod is not packaged with a modinfo.json file. Pack the mod into a zip or folder "
    "with modinfo.json so it can be managed.";
inline constexpr std::string_view kCodeModError = "Metadata unavailable for code-only mods.";
inline constexpr std::string_view kMissingManifestError = "Missing modinfo.json";

// One candidate that is a mod: its record (status fields left for the scan) and its icon.
struct ScannedMod {
    InstalledMod mod;
    SharedIcon icon;
};

// The candidate read as a mod; none when it is not one (unreadable metadata, no file name, an
// extension other than zip, cs or dll, a folder without a modinfo.json).
std::optional<ScannedMod> scan_mod_entry(const std::filesystem::path& candidate);

// Every candidate read with scan_mod_entry, in parallel; the mods in candidate order.
std::vector<ScannedMod> read_mod_entries(const std::vector<std::filesystem::path>& candidates);

// A fresh record: `key` and `sourcePath` the path's reversible text (reversible_utf8, so that
// two files never share a key even when their names are not UTF-8), `name` and `fileName` the
// file name, size (not for folders) and modification time from `metadata`, everything else
// empty, the mod switched on.
InstalledMod new_mod_record(const std::filesystem::path& path, std::string_view file_name,
                            ModSourceKind kind, const EntryMetadata& metadata);

// The file or folder that `mod` was read from: its `sourcePath` turned back into the path's bytes.
std::filesystem::path mod_source_path(const InstalledMod& mod);

// `mod` named after `fallback_name`, with the id made from it and `error` set to `message`.
InstalledMod mark_mod_unreadable(InstalledMod mod, std::string_view fallback_name,
                                 std::string message);

// The regular file (links followed) in `folder` named `file_name`, exactly or, failing that,
// ignoring ASCII case (the first match in listing order); none when there is none or the folder
// cannot be listed.
std::optional<std::filesystem::path> find_child_ignore_case(const std::filesystem::path& folder,
                                                            std::string_view file_name);

}  // namespace tovrin::mods
