// Writing and reading "data-backup.json".

#include "core/backups/backup_manifest.h"

#include <memory>

#include <zip.h>

#include "core/backups/zip_tail_reader.h"
#include "core/fsutil.h"
#include "core/json/json.h"
#include "core/text/utf8.h"

namespace tovrin::backups {

namespace fs = std::filesystem;

namespace {

using json::Json;

// A manifest larger than this is not one of ours.
constexpr zip_uint64_t kManifestCap = 64ull * 1024 * 1024;

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

bool is_io_code(int code) {
    return code == ZIP_ER_READ || code == ZIP_ER_SEEK || code == ZIP_ER_OPEN ||
           code == ZIP_ER_MEMORY;
}

// The member under `key` or its lower-first-letter spelling; an error when both are given.
Result<const Json*, Ok> member(const Json& object, std::string_view key) {
    std::string lower(key);
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    const auto upper_at = object.find(std::string(key));
    const auto lower_at = object.find(lower);
    if (upper_at != object.end() && lower_at != object.end()) return Err{Ok{}};
    if (upper_at != object.end()) return &*upper_at;
    if (lower_at != object.end()) return &*lower_at;
    return static_cast<const Json*>(nullptr);
}

bool read_text(const Json& object, std::string_view key, std::optional<std::string>& out) {
    auto found = member(object, key);
    if (!found) return false;
    if (*found == nullptr || (*found)->is_null()) return true;
    if (!(*found)->is_string()) return false;
    out = (*found)->get<std::string>();
    return true;
}

bool read_save(const Json& value, SaveRef& save) {
    if (!value.is_object()) return false;
    std::optional<std::string> path, hash;
    if (!read_text(value, "RelativePath", path) || !read_text(value, "Hash", hash)) return false;
    save.relative_path = path.value_or("");
    save.hash = hash.value_or("");
    auto directory = member(value, "IsDirectory");
    if (!directory) return false;
    if (*directory != nullptr && !(*directory)->is_null()) {
        if (!(*directory)->is_boolean()) return false;
        save.is_directory = (*directory)->get<bool>();
    }
    auto size = member(value, "Size");
    if (!size) return false;
    if (*size != nullptr && !(*size)->is_null()) {
        if (!(*size)->is_number()) return false;
        save.size = (*size)->get<double>();
    }
    return true;
}

Result<std::string, ManifestFault> read_zip_manifest(const fs::path& path) {
    // Ours is the archive's last entry, read from the end; any other archive the general way.
    if (auto last = read_last_zip_entry(path, kManifestName, kManifestCap)) return std::move(*last);
    int code = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!archive) {
        if (code == ZIP_ER_NOENT) return Err{ManifestFault::Missing};
        return Err{is_io_code(code) ? ManifestFault::IoError : ManifestFault::Unreadable};
    }
    zip_int64_t index = zip_name_locate(archive.get(), std::string(kManifestName).c_str(), 0);
    if (index < 0) {
        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        for (zip_int64_t i = 0; i < count && index < 0; ++i) {
            const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i),
                                            ZIP_FL_ENC_GUESS);
            if (name != nullptr && std::string_view(name) == kManifestName) index = i;
        }
    }
    if (index < 0) return Err{ManifestFault::Missing};

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || stat.size > kManifestCap)
        return Err{ManifestFault::Unreadable};
    std::unique_ptr<zip_file_t, ZipFileClose> entry(
        zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0));
    if (!entry) {
        const int open_code = zip_error_code_zip(zip_get_error(archive.get()));
        return Err{is_io_code(open_code) ? ManifestFault::IoError : ManifestFault::Unreadable};
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    std::size_t done = 0;
    for (;;) {
        // One byte more than declared is asked for, so a longer entry is noticed.
        char extra = 0;
        char* into = done < bytes.size() ? bytes.data() + done : &extra;
        const zip_uint64_t want = done < bytes.size() ? bytes.size() - done : 1;
        const zip_int64_t got = zip_fread(entry.get(), into, want);
        if (got < 0) {
            const int read_code = zip_error_code_zip(zip_file_get_error(entry.get()));
            return Err{is_io_code(read_code) ? ManifestFault::IoError : ManifestFault::Unreadable};
        }
        if (got == 0) break;
        if (done >= bytes.size()) return Err{ManifestFault::Unreadable};
        done += static_cast<std::size_t>(got);
    }
    if (done != bytes.size()) return Err{ManifestFault::Unreadable};
    return bytes;
}

}  // namespace

bool is_save_hash(std::string_view hash) {
    if (hash.size() != 64) return false;
    for (char c : hash) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!hex) return false;
    }
    return true;
}

bool is_plain_relative_path(std::string_view relative_path) {
    if (relative_path.empty()) return false;
    std::size_t start = 0;
    while (start <= relative_path.size()) {
        std::size_t end = relative_path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = relative_path.size();
        const std::string_view part = relative_path.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of(":") != std::string_view::npos ||
            part.find('\0') != std::string_view::npos)
            return false;
        start = end + 1;
    }
    return true;
}

fs::path saves_store_path(const fs::path& backups_dir, const SaveRef& save) {
    return backups_dir / kSavesStoreName / (save.hash + (save.is_directory ? ".dir" : ".file"));
}

std::string write_backup_manifest(const DataBackupManifest& manifest) {
    Json saves = Json::array();
    for (const SaveRef& save : manifest.saves) {
        Json entry = Json::object();
        entry["RelativePath"] = save.relative_path;
        entry["Hash"] = save.hash;
        entry["IsDirectory"] = save.is_directory;
        entry["Size"] = save.size;
        saves.push_back(std::move(entry));
    }
    Json out = Json::object();
    out["Id"] = manifest.id ? Json(*manifest.id) : Json(nullptr);
    out["CreatedOnUtc"] = manifest.created_on_utc;
    out["SourceDataDirectory"] =
        manifest.source_data_directory ? Json(*manifest.source_data_directory) : Json(nullptr);
    out["VintageStoryVersion"] =
        manifest.vintage_story_version ? Json(*manifest.vintage_story_version) : Json(nullptr);
    out["Saves"] = std::move(saves);
    // Only when something was left out, so that a complete backup's manifest is as it always was.
    if (!manifest.left_out.empty()) {
        Json left_out = Json::array();
        for (const std::string& path : manifest.left_out) left_out.push_back(path);
        out["LeftOut"] = std::move(left_out);
    }
    return json::write_pretty(out);
}

std::optional<DataBackupManifest> parse_backup_manifest(std::string_view text) {
    if (!is_valid_utf8(text)) return std::nullopt;
    while (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    auto parsed = json::parse_json(text, json::DuplicateKeys::Reject);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const Json& object = *parsed;
    DataBackupManifest manifest;
    std::optional<std::string> created;
    if (!read_text(object, "Id", manifest.id) || !read_text(object, "CreatedOnUtc", created) ||
        !read_text(object, "SourceDataDirectory", manifest.source_data_directory) ||
        !read_text(object, "VintageStoryVersion", manifest.vintage_story_version))
        return std::nullopt;
    manifest.created_on_utc = created.value_or("");
    auto saves = member(object, "Saves");
    if (!saves) return std::nullopt;
    if (*saves != nullptr && !(*saves)->is_null()) {
        if (!(*saves)->is_array()) return std::nullopt;
        for (const Json& value : **saves) {
            SaveRef save;
            if (!read_save(value, save)) return std::nullopt;
            manifest.saves.push_back(std::move(save));
        }
    }
    // What the backup could not keep; a damaged list is ignored, it only informs.
    if (auto left_out = member(object, "LeftOut"); left_out && *left_out && (*left_out)->is_array())
        for (const Json& value : **left_out)
            if (value.is_string()) manifest.left_out.push_back(value.get<std::string>());
    return manifest;
}

Result<DataBackupManifest, ManifestFault> read_backup_manifest_checked(const fs::path& backup) {
    std::error_code error;
    const fs::file_status status = fs::status(backup, error);
    if (error && error != std::errc::no_such_file_or_directory) return Err{ManifestFault::IoError};
    if (!fs::exists(status)) return Err{ManifestFault::Missing};
    std::string bytes;
    if (fs::is_directory(status)) {
        auto read = read_file_bytes(backup / kManifestName);
        if (!read) {
            return Err{read.error().io_kind() == IoKind::NotFound ? ManifestFault::Missing
                                                                   : ManifestFault::IoError};
        }
        bytes = std::move(read).value();
    } else if (!fs::is_regular_file(status)) {
        return Err{ManifestFault::Unreadable};  // a pipe or device is never opened
    } else {
        auto read = read_zip_manifest(backup);
        if (!read) return Err{read.error()};
        bytes = std::move(read).value();
    }
    auto manifest = parse_backup_manifest(bytes);
    if (!manifest) return Err{ManifestFault::Unreadable};
    return std::move(*manifest);
}

std::optional<DataBackupManifest> read_backup_manifest(const fs::path& backup) {
    auto manifest = read_backup_manifest_checked(backup);
    if (!manifest) return std::nullopt;
    return std::move(manifest).value();
}

}  // namespace tovrin::backups
