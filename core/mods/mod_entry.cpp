// Deciding what a candidate is, the records every kind starts from, and reading all candidates in
// parallel.

#include "core/mods/mod_entry.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "core/core_error.h"
#include "core/mods/manifest.h"
#include "core/mods/mod_readers.h"
#include "core/mods/unicode_case.h"
#include "core/text/utf8.h"

namespace tovrin::mods {

namespace {

// Both parts are views into the name given to split_extension, so that string must outlive them.
struct NameParts {
    std::string_view stem;
    std::optional<std::string_view> extension;
};

// The text after the last "."; none when the only dot is the first character or there is none.
NameParts split_extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // "my.mod.zip" splits into "my.mod" and "zip", and ".zip" has no extension. "mod." has an
    // extension that is present but empty, which scan_mod_entry matches to no kind.
    if (dot == std::string_view::npos || dot == 0) return {name, std::nullopt};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// Works from the name and metadata alone and never opens the file. The record always carries an
// error, yet still gets a name and an id from the stem so that it can be listed.
ScannedMod read_code_file(const std::filesystem::path& path, std::string_view file_name,
                          std::string_view stem, ModSourceKind kind,
                          const EntryMetadata& metadata) {
    InstalledMod mod = new_mod_record(path, file_name, kind, metadata);
    mod.name = std::string(stem);
    mod.modId = mod_id_from_name(stem);
    mod.description = std::string(kCodeModDescription);
    mod.error = std::string(kCodeModError);
    return ScannedMod{std::move(mod), std::nullopt};
}

}  // namespace

// Leaves `modId` empty: the caller must fill it, from a manifest or from a name, before the record
// is listed.
InstalledMod new_mod_record(const std::filesystem::path& path, std::string_view file_name,
                            ModSourceKind kind, const EntryMetadata& metadata) {
    InstalledMod mod;
    mod.key = reversible_utf8(path.native());
    mod.sourcePath = mod.key;
    mod.name = std::string(file_name);
    mod.fileName = std::string(file_name);
    mod.sourceKind = kind;
    if (!metadata.is_directory) mod.sizeBytes = static_cast<double>(metadata.size);
    if (metadata.modified) mod.modifiedMs = modified_ms(*metadata.modified);
    return mod;
}

// Gives the right path only for a `sourcePath` written by reversible_utf8, as new_mod_record does.
std::filesystem::path mod_source_path(const InstalledMod& mod) {
    return std::filesystem::path(bytes_from_reversible_utf8(mod.sourcePath));
}

// Path, size, time and kind stay as they were, so the broken mod can still be found on disk.
InstalledMod mark_mod_unreadable(InstalledMod mod, std::string_view fallback_name,
                                 std::string message) {
    mod.name = std::string(fallback_name);
    mod.modId = mod_id_from_name(fallback_name);
    mod.error = std::move(message);
    return mod;
}

std::optional<ScannedMod> scan_mod_entry(const std::filesystem::path& candidate) {
    const auto metadata = read_entry_metadata(candidate);
    if (!metadata) return std::nullopt;
    const std::string file_name = valid_utf8(candidate.filename().native());
    if (file_name.empty() || file_name == "." || file_name == "..") return std::nullopt;

    // Folders are settled before the extension is looked at, so a folder named "pack.zip" is read
    // as a folder.
    if (metadata->is_directory) return detail::read_folder_mod(candidate, file_name, *metadata);

    const NameParts parts = split_extension(file_name);
    if (!parts.extension) return std::nullopt;
    // Lower-casing lets "Mod.ZIP" count as a zip; the stem keeps its own letter case for the name.
    const std::string extension = lower_case_full(*parts.extension);
    if (extension == "zip")
        return detail::read_zip_mod(candidate, file_name, parts.stem, *metadata);
    if (extension == "cs")
        return read_code_file(candidate, file_name, parts.stem, ModSourceKind::SourceCode,
                              *metadata);
    if (extension == "dll")
        return read_code_file(candidate, file_name, parts.stem, ModSourceKind::Assembly, *metadata);
    return std::nullopt;
}

std::vector<ScannedMod> read_mod_entries(const std::vector<std::filesystem::path>& candidates) {
    // One slot per candidate: the pieces may finish in any order, the result keeps the list's.
    std::vector<std::optional<ScannedMod>> slots(candidates.size());
    // Each piece writes only the slots of its own range and the vector is not resized meanwhile,
    // so no lock is needed. parallel_for returns once every piece has finished, which makes the
    // slots complete for the loop below.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, candidates.size()),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i)
                              slots[i] = scan_mod_entry(candidates[i]);
                      });
    std::vector<ScannedMod> mods;
    mods.reserve(candidates.size());
    for (auto& slot : slots) {
        // Drops the candidates that are not mods without disturbing the order: a mod, a text file
        // and another mod give the first and the third.
        if (slot) mods.push_back(std::move(*slot));
    }
    return mods;
}

}  // namespace tovrin::mods
