// The Mod DB cache files under the client's cache folder: keyed files (the catalogue, the game
// versions, the id list of one game version) directly in it, and one record per mod in its
// subfolder "mods". Every file holds one value with the time it was fetched, the `Stamped` form
// {"fetchedMs":…,"data":…} in compact JSON.
//
// Writing goes through a temporary file of its own beside the target (unique_temporary_path: the
// process id, a counter and random bits), which then replaces the target, so readers see the
// old file or the new one and overlapping writes of one key never share a temporary file.
// Reading is strict: one JSON object, a member given twice, a byte-order mark, trailing text or a
// stored record of the wrong shape make the whole file unusable, which reads as nothing, like a
// missing file. The lists (the catalogue, the game versions, the id lists) are read from the file
// in blocks and runs of records (piecewise_object.h), with the same result as a whole read, so
// the file's text is never held whole; the catalogue is written straight from its entries.
// Nothing is logged. Reads take no lock; any thread (runs may be read on TBB's worker threads).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_error.h"
#include "core/json/json.h"
#include "core/moddb/model.h"
#include "core/moddb/thumbnail_memory.h"
#include "core/result.h"

namespace tovrin::moddb {

template <class T>
struct Stamped {
    double fetchedMs = 0;
    T data;
};

// "catalogue", "gameversions", and "catalogue-gv-{}" with a game version's Mod DB id.
inline constexpr std::string_view catalogue_key = "catalogue";
inline constexpr std::string_view game_versions_key = "gameversions";
std::string game_version_catalogue_key(std::string_view game_version_id);

// The keyed file: the key as a cleaned file name (fallback "data") with ".json".
std::filesystem::path keyed_cache_path(const std::filesystem::path& folder, std::string_view key);
// The mod record: "mods/" and the ASCII-lower-cased id as a cleaned file name (fallback "mod").
std::filesystem::path mod_record_path(const std::filesystem::path& folder, std::string_view mod_id);
// The name of that file alone (what mod_record_path ends in).
std::string mod_record_file_name(std::string_view mod_id);
// The subfolder of `folder` that holds the mod records.
std::filesystem::path mod_records_folder(const std::filesystem::path& folder);

// Writes {"fetchedMs":…,"data":…} to `target`; an Io error at the parent folder, the temporary
// file or the target.
Status write_stamped(const std::filesystem::path& target, const json::Json& data,
                     double fetched_ms);

// The catalogue's entries written as the same compact text as write_keyed_cache(to_json(entries)),
// straight from the records through one buffer, a large piece at a time, so that no tree or whole
// text of them is held.
Status write_catalogue_entries(const std::filesystem::path& folder, std::string_view key,
                               std::span<const ModDbListEntry> entries, double fetched_ms);

Status write_keyed_cache(const std::filesystem::path& folder, std::string_view key,
                         const json::Json& data, double fetched_ms);
// A mod record; nothing is written as null data (the Mod DB does not know the mod).
Status write_cache_entry(const std::filesystem::path& folder, std::string_view mod_id,
                         const std::optional<json::Json>& record, double fetched_ms);

std::optional<Stamped<std::vector<ModDbListEntry>>> read_catalogue_cache(
    const std::filesystem::path& folder, std::string_view key);
std::optional<Stamped<std::vector<NamedTag>>> read_game_versions_cache(
    const std::filesystem::path& folder);
std::optional<Stamped<std::vector<std::uint32_t>>> read_id_list_cache(
    const std::filesystem::path& folder, std::string_view key);
// The cache entry "thumbnails": each entry's `at` is required, a missing `url` reads as null.
inline constexpr std::string_view thumbnails_key = "thumbnails";
std::optional<Stamped<ThumbMap>> read_thumbnails_cache(const std::filesystem::path& folder);

// A mod record; a missing `data` reads as null.
std::optional<Stamped<json::Json>> read_stamped(const std::filesystem::path& folder,
                                                std::string_view mod_id);

}  // namespace tovrin::moddb
