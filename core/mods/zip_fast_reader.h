// The scan's own reading of ordinary mod zips: the end record and the central directory read
// with positioned reads on a plain descriptor, then only the entries that are asked for,
// inflated with zlib. It converts no entry time, takes no stdio lock and keeps its buffers (and
// its zlib stream) per thread from one archive to the next, which is what makes a scan of many
// zips scale with the cores.
//
// It answers only where its answer is certain to be libzip's: every name, size and byte it gives
// is what core/mods/zip_reader.h would give for the same archive. Anything unusual (Zip64
// records, several end records, data before the archive, encryption, methods other than stored
// and deflate, extra fields libzip interprets, names libzip would convert, a damaged directory or
// entry, a failing checksum, a file that is not regular) makes it answer `Unusual`, and the
// caller reads the archive with libzip instead, so that error texts stay libzip's.
//
// A FastZipArchive belongs to the thread that opened it and borrows that thread's buffers: at
// most one is open per thread at a time (a second open on the same thread answers Unusual).
// Nothing is logged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mods/zip_scan_cache.h"

namespace tovrin::mods {

enum class FastZipStatus {
    Read,      // the entry's bytes, checked against its CRC
    TooLarge,  // declared above the cap, or implausibly inflated (read_zip_entry's rule)
    Unusual,   // leave this archive to libzip
};

class FastZipArchive {
public:
    struct Buffers;

    // The regular file at `path` (links followed) with its end record and central directory
    // read; none when the archive is unusual or cannot be opened (libzip then says why).
    static std::optional<FastZipArchive> open(const std::filesystem::path& path);

    FastZipArchive(FastZipArchive&& other) noexcept;
    FastZipArchive& operator=(FastZipArchive&&) = delete;
    ~FastZipArchive();

    // The entry names in central-directory order, as zip_entry_names gives them.
    const std::vector<std::string>& names() const;

    // The entry named exactly `name` (a name of names()), capped like read_zip_entry. The text
    // read into `out` stays valid until the next read of this archive.
    FastZipStatus read_text(std::string_view name, std::uint64_t cap, std::string_view& out);
    FastZipStatus read_bytes(std::string_view name, std::uint64_t cap, IconBytes& out);

private:
    FastZipArchive(int fd, std::uint64_t size, Buffers& buffers);

    int fd_;
    std::uint64_t size_;
    Buffers* buffers_;
};

}  // namespace tovrin::mods
