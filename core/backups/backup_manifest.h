// The manifest "data-backup.json" of a data backup: what the backup is (its id, when it was made,
// from which data folder and game version) and the saves it names in the shared saves store.
//
// Written with two-space indentation in a fixed key order; read leniently (a first letter in
// lower case, unknown keys ignored, a leading byte-order mark) but never with a key given twice.
// Reading tells a missing or broken manifest from an I/O failure, so that pruning can refuse to
// delete anything while a manifest could not be read. Pure apart from reading the backup; any
// thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::backups {

inline constexpr std::string_view kManifestName = "data-backup.json";
inline constexpr std::string_view kSavesStoreName = ".saves";

struct SaveRef {
    std::string relative_path;
    std::string hash;
    bool is_directory = false;
    double size = 0;
    bool operator==(const SaveRef&) const = default;
};

struct DataBackupManifest {
    std::optional<std::string> id;
    std::string created_on_utc;
    std::optional<std::string> source_data_directory;
    std::optional<std::string> vintage_story_version;
    std::vector<SaveRef> saves;
    // "LeftOut": relative paths of what the data folder held but the backup could not keep (a
    // file that could not be opened, a folder that could not be listed, a link to a folder);
    // written only when not empty.
    std::vector<std::string> left_out;
    bool operator==(const DataBackupManifest&) const = default;
};

enum class ManifestFault {
    Missing,     // no manifest file or entry
    Unreadable,  // not a zip, a damaged entry, not UTF-8, not a manifest
    IoError,     // the backup could not be read from the disk
};

std::string write_backup_manifest(const DataBackupManifest& manifest);

// The manifest of a folder backup (its "data-backup.json") or of a zip (its entry of that name).
Result<DataBackupManifest, ManifestFault> read_backup_manifest_checked(
    const std::filesystem::path& backup);

// The same, with every fault as none.
std::optional<DataBackupManifest> read_backup_manifest(const std::filesystem::path& backup);

// Reads manifest text (a byte-order mark allowed).
std::optional<DataBackupManifest> parse_backup_manifest(std::string_view text);

// Whether `hash` is a save hash: 64 hexadecimal digits. Any other text names no store entry.
bool is_save_hash(std::string_view hash);

// Whether `relative_path` is made of plain name parts only ("/" and "\" both separate parts; no
// empty part, ".", "..", drive or root).
bool is_plain_relative_path(std::string_view relative_path);

// ".saves/{Hash}.dir" or ".saves/{Hash}.file" inside the backups folder.
std::filesystem::path saves_store_path(const std::filesystem::path& backups_dir,
                                       const SaveRef& save);

}  // namespace tovrin::backups
