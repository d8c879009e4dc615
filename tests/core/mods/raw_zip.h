// Zip archives written byte by byte, for the layouts libzip does not write itself: names in
// code page 437, data descriptors, data before the archive, any flag or extra field.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

namespace tovrin::mods::testing {

struct RawZipEntry {
    RawZipEntry(std::string entry_name, std::string entry_data, bool deflated = true,
                std::uint16_t entry_flags = 0, std::string entry_extra = "")
        : name(std::move(entry_name)),
          data(std::move(entry_data)),
          deflate(deflated),
          flags(entry_flags),
          extra(std::move(entry_extra)) {}

    std::string name;  // the bytes as stored
    std::string data;
    bool deflate = true;
    std::uint16_t flags = 0;  // bit 3: sizes and CRC follow the data in a descriptor
    std::string extra;        // the same extra fields in the local and the central header
};

inline std::string raw_deflate(const std::string& data) {
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return out;
}

// The archive of `entries` after `prefix` (whose length the offsets do not count, as in a file
// that had bytes put in front of it), with `comment`.
inline std::string raw_zip(const std::vector<RawZipEntry>& entries, const std::string& prefix = "",
                           const std::string& comment = "") {
    std::string out = prefix;
    std::string directory;
    const auto put = [](std::string& to, std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) to += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    for (const RawZipEntry& entry : entries) {
        const std::string stored = entry.deflate ? raw_deflate(entry.data) : entry.data;
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                  static_cast<uInt>(entry.data.size())));
        const bool descriptor = (entry.flags & 8) != 0;
        const std::uint64_t offset = out.size() - prefix.size();
        const std::uint16_t method = entry.deflate ? 8 : 0;

        put(out, 0x04034b50, 4), put(out, 20, 2), put(out, entry.flags, 2), put(out, method, 2);
        put(out, 0, 4);  // DOS time and date
        put(out, descriptor ? 0 : crc, 4);
        put(out, descriptor ? 0 : stored.size(), 4), put(out, descriptor ? 0 : entry.data.size(), 4);
        put(out, entry.name.size(), 2), put(out, entry.extra.size(), 2);
        out += entry.name + entry.extra + stored;
        if (descriptor) {
            put(out, 0x08074b50, 4), put(out, crc, 4), put(out, stored.size(), 4);
            put(out, entry.data.size(), 4);
        }

        put(directory, 0x02014b50, 4), put(directory, 20, 2), put(directory, 20, 2);
        put(directory, entry.flags, 2), put(directory, method, 2), put(directory, 0, 4);
        put(directory, crc, 4), put(directory, stored.size(), 4);
        put(directory, entry.data.size(), 4), put(directory, entry.name.size(), 2);
        put(directory, entry.extra.size(), 2), put(directory, 0, 2), put(directory, 0, 2);
        put(directory, 0, 2), put(directory, 0, 4), put(directory, offset, 4);
        directory += entry.name + entry.extra;
    }
    const std::uint64_t directory_offset = out.size() - prefix.size();
    out += directory;
    put(out, 0x06054b50, 4), put(out, 0, 2), put(out, 0, 2);
    put(out, entries.size(), 2), put(out, entries.size(), 2);
    put(out, directory.size(), 4), put(out, directory_offset, 4);
    put(out, comment.size(), 2);
    return out + comment;
}

}  // namespace tovrin::mods::testing
