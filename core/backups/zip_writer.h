// A streaming zip writer for data backups, our own over zlib because the backup format fixes
// details a general writer doesn't let us choose: every entry's local header carries a Zip64
// extended-information field whatever its size, every entry has the time 1980-01-01 00:00, files
// carry no Unix permissions, the one directory entry carries 0o40755, and names are UTF-8.
//
// Entries are written one after another. A file entry is opened with `begin_file`, receives its
// raw Deflate bytes (compressed elsewhere, in parallel) through `append`, and is closed with
// `end_file` and its CRC-32 and sizes, which are then written back into its local header; no data
// descriptors are used. `finish` writes the central directory (with Zip64 records when the
// archive needs them). The file descriptor stays the caller's; one writer belongs to one thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::backups {

// The failures are texts; the caller puts them at the archive's path.
class ZipWriter {
public:
    explicit ZipWriter(int fd);

    Result<Ok, std::string> begin_file(std::string_view name);
    Result<Ok, std::string> append(std::string_view deflated);
    Result<Ok, std::string> end_file(std::uint32_t crc, std::uint64_t uncompressed_size);

    // A stored, empty directory entry (`name` ends in "/") with the permissions 0o40755.
    Result<Ok, std::string> add_directory(std::string_view name);

    Result<Ok, std::string> finish();

    std::uint64_t bytes_written() const { return offset_; }

private:
    struct Entry {
        std::string name;
        bool directory = false;
        std::uint32_t crc = 0;
        std::uint64_t compressed = 0;
        std::uint64_t uncompressed = 0;
        std::uint64_t header_offset = 0;
    };

    Result<Ok, std::string> put(std::string_view bytes);
    Result<Ok, std::string> flush();
    Result<Ok, std::string> patch(std::uint64_t at, std::string_view bytes);
    Result<Ok, std::string> write_local_header(const Entry& entry, std::uint16_t method);

    int fd_;
    std::string buffer_;
    std::uint64_t flushed_ = 0;  // bytes already handed to the file
    std::uint64_t offset_ = 0;   // bytes written in all, buffered ones included
    std::vector<Entry> entries_;
};

}  // namespace tovrin::backups
