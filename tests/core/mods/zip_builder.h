// Real zip files for the mods tests, written with libzip at run time, and a few byte-level edits
// that damage or falsify an archive the way a broken download or a crafted file would.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <zip.h>

#include "support/temp_dir.h"

namespace tovrin::mods::testing {

struct ZipEntry {
    ZipEntry(std::string entry_name, std::string entry_data,
             zip_int32_t entry_method = ZIP_CM_DEFLATE)
        : name(std::move(entry_name)), data(std::move(entry_data)), method(entry_method) {}
    static ZipEntry folder(std::string name) {
        ZipEntry entry(std::move(name), "");
        entry.directory = true;
        return entry;
    }
    static ZipEntry encrypted(std::string name, std::string data, std::string password) {
        ZipEntry entry(std::move(name), std::move(data));
        entry.password = std::move(password);
        return entry;
    }

    std::string name;
    std::string data;
    zip_int32_t method = ZIP_CM_DEFLATE;
    std::optional<std::string> password;  // AES-256 when set
    bool directory = false;
};

// Writes `entries` as a zip file at `path` (parents created), in the order given.
inline std::filesystem::path write_zip(const std::filesystem::path& path,
                                       const std::vector<ZipEntry>& entries,
                                       const std::string& comment = "") {
    std::filesystem::create_directories(path.parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("zip_open failed");
    for (const ZipEntry& entry : entries) {
        zip_int64_t index;
        if (entry.directory) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source =
                zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) zip_source_free(source);
        }
        if (index < 0) throw std::runtime_error(std::string("zip add: ") + zip_strerror(archive));
        if (!entry.directory)
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.method, 0);
        if (entry.password)
            zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                    entry.password->c_str());
    }
    if (!comment.empty())
        zip_set_archive_comment(archive, comment.data(), static_cast<zip_uint16_t>(comment.size()));
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
    return path;
}

// A zip holding one modinfo.json with `manifest`.
inline std::filesystem::path write_mod_zip(const std::filesystem::path& path,
                                           const std::string& manifest) {
    return write_zip(path, {{"modinfo.json", manifest}});
}

// Sets the file's last-write time (links followed).
inline void set_modified(const std::filesystem::path& path, std::int64_t seconds,
                         long nanoseconds = 0) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = nanoseconds;
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("utimensat failed");
}

inline struct timespec modified_of(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mtim;
}

// Overwrites little-endian 32-bit field `offset` bytes after every central directory record's
// signature ("PK\1\2"): 20 is the compressed size, 24 the uncompressed size.
inline std::string patch_central_field(std::string bytes, std::size_t offset, std::uint32_t value) {
    const std::string signature("PK\x01\x02", 4);
    for (std::size_t at = bytes.find(signature); at != std::string::npos;
         at = bytes.find(signature, at + 4)) {
        for (int i = 0; i < 4; ++i)
            bytes[at + offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return bytes;
}

// Overwrites the entry counts of the end-of-central-directory record (offsets 8 and 10).
inline std::string patch_entry_count(std::string bytes, std::uint16_t count) {
    const std::size_t at = bytes.rfind(std::string("PK\x05\x06", 4));
    for (std::size_t field : {std::size_t{8}, std::size_t{10}}) {
        bytes[at + field] = static_cast<char>(count & 0xff);
        bytes[at + field + 1] = static_cast<char>(count >> 8);
    }
    return bytes;
}

// The archive re-ended with Zip64 records that claim `count` entries in its central directory.
inline std::string with_zip64_entry_count(const std::string& bytes, std::uint64_t count) {
    const std::size_t eocd = bytes.rfind(std::string("PK\x05\x06", 4));
    const auto field = [&](std::size_t at, int size) {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint64_t{static_cast<unsigned char>(bytes[eocd + at + i])} << (8 * i);
        return value;
    };
    const std::uint64_t cd_size = field(12, 4);
    const std::uint64_t cd_offset = field(16, 4);
    std::string out = bytes.substr(0, eocd);
    const auto put = [&](std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    const std::uint64_t zip64_at = out.size();
    put(0x06064b50, 4), put(44, 8), put(45, 2), put(45, 2), put(0, 4), put(0, 4);
    put(count, 8), put(count, 8), put(cd_size, 8), put(cd_offset, 8);
    put(0x07064b50, 4), put(0, 4), put(zip64_at, 8), put(1, 4);
    put(0x06054b50, 4), put(0, 2), put(0, 2), put(0xFFFF, 2), put(0xFFFF, 2);
    put(0xFFFFFFFF, 4), put(0xFFFFFFFF, 4), put(0, 2);
    return out;
}

}  // namespace tovrin::mods::testing
