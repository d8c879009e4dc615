// The zip format's records, written little-endian as the format requires.

#include "core/backups/zip_writer.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "core/backups/zip_records.h"
#include "core/core_error.h"

namespace tovrin::backups {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
using namespace zip_records;
constexpr std::uint16_t kVersionZip64 = 45;
// The high byte of "version made by" names the host system; 3 is Unix, which lets readers take the
// upper half of the external attributes as a file mode.
constexpr std::uint16_t kUnixHost = 3 << 8;
constexpr std::uint16_t kUtf8Flag = 0x0800;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDosTime = 0x0000;  // 00:00:00
// The date packs year - 1980, month and day as 7, 4 and 5 bits: 0 << 9 | 1 << 5 | 1 = 0x21. With a
// fixed time the headers don't depend on the clock.
constexpr std::uint16_t kDosDate = 0x0021;  // 1980-01-01
constexpr std::uint32_t kDirectoryAttributes = (040755u << 16) | 0x10;
constexpr std::uint32_t kMax32 = 0xFFFFFFFF;
constexpr std::uint16_t kMax16 = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
// Offset of the CRC field in a local header; the sizes of its Zip64 field follow the name.
constexpr std::size_t kLocalCrcOffset = 14;
constexpr std::size_t kLocalHeaderSize = 30;

void le16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void le32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void le64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// 0xFFFFFFFF itself is the mark for "see the Zip64 field", so a value equal to it counts as too
// large. The `>=` tests in finish() must stay in step with this.
std::uint32_t clamp32(std::uint64_t v) { return v >= kMax32 ? kMax32 : static_cast<std::uint32_t>(v); }

}  // namespace

ZipWriter::ZipWriter(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }

// Moves the buffer to the file and advances `flushed_`, the file offset of the buffer's first
// byte. patch() relies on it to tell whether a position is still in memory.
Result<Ok, std::string> ZipWriter::flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t put = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return Err{os_io_source(errno).text};
        }
        done += static_cast<std::size_t>(put);
    }
    flushed_ += buffer_.size();
    buffer_.clear();
    return Ok{};
}

// `offset_` is the archive position after everything put so far, buffered or not; header offsets
// and the directory's place are taken from it.
Result<Ok, std::string> ZipWriter::put(std::string_view bytes) {
    offset_ += bytes.size();
    if (buffer_.size() + bytes.size() > kBufferSize) {
        if (auto flushed = flush(); !flushed) return flushed;
        // A piece as large as the buffer is written out at once, yet still through the buffer so
        // that flush() counts it in `flushed_`.
        if (bytes.size() >= kBufferSize) {
            buffer_.assign(bytes);
            return flush();
        }
    }
    buffer_.append(bytes);
    return Ok{};
}

// Overwrites bytes already put without moving `offset_`. With `flushed_` at 1048576, position
// 1048600 is byte 24 of the buffer.
Result<Ok, std::string> ZipWriter::patch(std::uint64_t at, std::string_view bytes) {
    if (at >= flushed_) {
        std::memcpy(buffer_.data() + (at - flushed_), bytes.data(), bytes.size());
        return Ok{};
    }
    // A header already on disk; a header is small, so it never straddles the buffer unless
    // the buffer was flushed in its middle, which put() avoids by flushing before a header.
    std::size_t done = 0;
    while (done < bytes.size()) {
        // pwrite leaves the descriptor's file position alone, so the next flush() still continues
        // at the end.
        const ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(at + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            return Err{os_io_source(errno).text};
        }
        done += static_cast<std::size_t>(put);
    }
    return Ok{};
}

// Written before a file's CRC and sizes are known, so they go out as zeros for end_file() to fill
// in. The Zip64 field is there for small entries too: its place can't be added later without
// moving the data.
Result<Ok, std::string> ZipWriter::write_local_header(const Entry& entry, std::uint16_t method) {
    std::string header;
    le32(header, kLocalSignature);
    le16(header, kVersionZip64);
    le16(header, kUtf8Flag);
    le16(header, method);
    le16(header, kDosTime);
    le16(header, kDosDate);
    le32(header, entry.crc);
    le32(header, kMax32);  // the sizes stand in the Zip64 field
    le32(header, kMax32);
    le16(header, static_cast<std::uint16_t>(entry.name.size()));
    // Two bytes of id, two of length and two sizes of 8 bytes make 20; the length field inside
    // counts just the 16 after it.
    le16(header, 20);
    header += entry.name;
    le16(header, kZip64ExtraId);
    le16(header, 16);
    le64(header, entry.uncompressed);
    le64(header, entry.compressed);
    // Keep the whole header in the buffer so that end_file can patch it in one place.
    if (buffer_.size() + header.size() > kBufferSize) {
        // The largest header is 30 + 65535 + 20 bytes, so after a flush it fits and the put()
        // below doesn't split it.
        if (auto flushed = flush(); !flushed) return flushed;
    }
    return put(header);
}

Result<Ok, std::string> ZipWriter::begin_file(std::string_view name) {
    if (name.size() > kMax16) return Err{std::string("entry name too long")};
    Entry entry;
    entry.name = std::string(name);
    // Has to be taken before the header is written, since put() moves `offset_` on.
    entry.header_offset = offset_;
    if (auto written = write_local_header(entry, kDeflated); !written) return written;
    entries_.push_back(std::move(entry));
    return Ok{};
}

// Takes raw deflate data that the caller has already compressed, and counts it for the entry added
// last. It needs a begin_file() before it, with no other entry begun in between.
Result<Ok, std::string> ZipWriter::append(std::string_view deflated) {
    entries_.back().compressed += deflated.size();
    return put(deflated);
}

// Completes the local header in two places, as the name lies between CRC and sizes. For a header
// at 0 and the name "a.txt", the CRC goes to 14 and the sizes to 30 + 5 + 4 = 39.
Result<Ok, std::string> ZipWriter::end_file(std::uint32_t crc, std::uint64_t uncompressed_size) {
    Entry& entry = entries_.back();
    entry.crc = crc;
    entry.uncompressed = uncompressed_size;
    std::string crc_bytes;
    le32(crc_bytes, crc);
    if (auto patched = patch(entry.header_offset + kLocalCrcOffset, crc_bytes); !patched)
        return patched;
    std::string sizes;
    le64(sizes, entry.uncompressed);
    le64(sizes, entry.compressed);
    return patch(entry.header_offset + kLocalHeaderSize + entry.name.size() + 4, sizes);
}

// The zero CRC and sizes are already right for a directory, so no end_file() follows. The name is
// stored as given; no trailing slash is added.
Result<Ok, std::string> ZipWriter::add_directory(std::string_view name) {
    if (name.size() > kMax16) return Err{std::string("entry name too long")};
    Entry entry;
    entry.name = std::string(name);
    entry.directory = true;
    entry.header_offset = offset_;
    if (auto written = write_local_header(entry, kStored); !written) return written;
    entries_.push_back(std::move(entry));
    return Ok{};
}

Result<Ok, std::string> ZipWriter::finish() {
    const std::uint64_t directory_offset = offset_;
    // Records follow the order in which entries were added, so the entry added last is the one
    // read_last_zip_entry() can find.
    for (const Entry& entry : entries_) {
        std::string extra;
        // Holds just the values whose 32-bit field is full, in the order readers expect. A small
        // file at offset 5000000000 gets 8 bytes here, and its offset field reads 0xFFFFFFFF.
        if (entry.uncompressed >= kMax32) le64(extra, entry.uncompressed);
        if (entry.compressed >= kMax32) le64(extra, entry.compressed);
        if (entry.header_offset >= kMax32) le64(extra, entry.header_offset);
        std::string header;
        le32(header, kCentralSignature);
        le16(header, entry.directory ? kUnixHost | kVersionZip64 : kVersionZip64);
        le16(header, kVersionZip64);
        le16(header, kUtf8Flag);
        le16(header, entry.directory ? kStored : kDeflated);
        le16(header, kDosTime);
        le16(header, kDosDate);
        le32(header, entry.crc);
        le32(header, clamp32(entry.compressed));
        le32(header, clamp32(entry.uncompressed));
        le16(header, static_cast<std::uint16_t>(entry.name.size()));
        le16(header, static_cast<std::uint16_t>(extra.empty() ? 0 : extra.size() + 4));
        le16(header, 0);  // comment
        le16(header, 0);  // disk
        le16(header, 0);  // internal attributes
        le32(header, entry.directory ? kDirectoryAttributes : 0);
        le32(header, clamp32(entry.header_offset));
        header += entry.name;
        if (!extra.empty()) {
            le16(header, kZip64ExtraId);
            le16(header, static_cast<std::uint16_t>(extra.size()));
            header += extra;
        }
        if (auto written = put(header); !written) return written;
    }
    const std::uint64_t directory_size = offset_ - directory_offset;
    const std::uint64_t count = entries_.size();
    std::string end;
    // One value too large for the plain end record is enough to need the Zip64 records, which must
    // come directly before it. With 70000 entries the plain count reads 65535 and the real one
    // stands in the Zip64 record.
    if (count >= kMax16 || directory_size >= kMax32 || directory_offset >= kMax32) {
        const std::uint64_t zip64_end_offset = offset_;
        le32(end, kZip64EndSignature);
        // The size of the record without its signature and this field: 56 - 12 = 44.
        le64(end, 44);
        le16(end, kVersionZip64);
        le16(end, kVersionZip64);
        le32(end, 0);
        le32(end, 0);
        le64(end, count);
        le64(end, count);
        le64(end, directory_size);
        le64(end, directory_offset);
        le32(end, kZip64LocatorSignature);
        le32(end, 0);
        // The locator leads readers back to the start of the Zip64 end record, whose offset was
        // noted before any of these bytes were put.
        le64(end, zip64_end_offset);
        le32(end, 1);
    }
    le32(end, kEndSignature);
    le16(end, 0);
    le16(end, 0);
    le16(end, count >= kMax16 ? kMax16 : static_cast<std::uint16_t>(count));
    le16(end, count >= kMax16 ? kMax16 : static_cast<std::uint16_t>(count));
    le32(end, clamp32(directory_size));
    le32(end, clamp32(directory_offset));
    le16(end, 0);
    if (auto written = put(end); !written) return written;
    // Without this the end records, and whatever else is still buffered, would never reach the
    // file. The data is handed to the system but not synced to disk.
    return flush();
}

}  // namespace tovrin::backups
