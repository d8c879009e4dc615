#include "core/mods/zip_fast_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "core/mods/zip_reader.h"
#include "core/text/utf8.h"

namespace tovrin::mods {

namespace {

constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kCentralRecordSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
// libzip looks for the end record in this many last bytes of the file.
constexpr std::size_t kEndSearchWindow = 0xFFFF + kEndRecordSize + kZip64LocatorSize;
constexpr std::size_t kChunkSize = 64 * 1024;

constexpr std::uint16_t kFlagEncrypted = 1u << 0;
constexpr std::uint16_t kFlagStrongEncryption = 1u << 6;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;

// Extra fields that libzip reads at open: Zip64 sizes, Info-ZIP Unicode names and comments,
// WinZip AES. An entry carrying one is left to libzip.
bool is_interpreted_extra_field(std::uint16_t id) {
    return id == 0x0001 || id == 0x7075 || id == 0x6375 || id == 0x9901;
}

std::uint16_t get16(const unsigned char* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t get32(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

bool has_signature(const unsigned char* at, char third, char fourth) {
    return at[0] == 'P' && at[1] == 'K' && at[2] == static_cast<unsigned char>(third) &&
           at[3] == static_cast<unsigned char>(fourth);
}

// Whether libzip hands the name out as it is written: plain printable ASCII (tabs and line
// breaks included), or strictly valid UTF-8 without control characters. Other names libzip
// converts from code page 437 or refuses.
bool name_kept_as_written(std::string_view name) {
    bool ascii = true;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return false;
        if (b >= 0x80) ascii = false;
    }
    return ascii || is_valid_utf8(name);
}

// Every extra field fits exactly and none is one libzip interprets.
bool plain_extra_fields(const unsigned char* at, std::size_t length) {
    while (length >= 4) {
        const std::uint16_t id = get16(at);
        const std::size_t field = get16(at + 2);
        if (field > length - 4 || is_interpreted_extra_field(id)) return false;
        at += 4 + field;
        length -= 4 + field;
    }
    return length == 0;
}

// pread of exactly `length` bytes; false on a short read or an error.
bool read_exactly(int fd, void* into, std::size_t length, std::uint64_t offset) {
    auto* out = static_cast<unsigned char*>(into);
    while (length > 0) {
        const ssize_t got = ::pread(fd, out, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        length -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

struct EntryInfo {
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressed = 0;
    std::uint32_t uncompressed = 0;
    std::uint32_t offset = 0;
    std::uint16_t name_length = 0;  // as the central directory gives it
};

// Whether read_zip_entry would call the entry too large for `cap`.
bool too_large(const EntryInfo& entry, std::uint64_t cap) {
    if (entry.uncompressed > cap) return true;
    if (entry.method == kMethodStored || entry.uncompressed <= kInflationCheckFloor) return false;
    return entry.compressed == 0 || entry.uncompressed / entry.compressed > kMaxInflationRatio;
}

}  // namespace

struct FastZipArchive::Buffers {
    Buffers() {
        stream.zalloc = Z_NULL;
        stream.zfree = Z_NULL;
        stream.opaque = Z_NULL;
        inflating = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
    }
    ~Buffers() {
        if (inflating) inflateEnd(&stream);
    }
    Buffers(const Buffers&) = delete;
    Buffers& operator=(const Buffers&) = delete;

    bool in_use = false;
    std::vector<unsigned char> tail;       // the file's last bytes: end record, often the directory
    std::vector<unsigned char> directory;  // the central directory when it lies before the tail
    std::vector<unsigned char> chunk;      // local headers and compressed data
    std::string text;                      // the last entry read with read_text
    std::vector<std::string> names;
    std::vector<EntryInfo> entries;
    z_stream stream{};
    bool inflating = false;
};

namespace {

// The places where an end record's signature starts, at most `last` (two are enough to know
// there are several).
struct EndSignatures {
    std::size_t count = 0;
    std::size_t first = 0;
};

void note_end_signature(const unsigned char* data, std::size_t at, EndSignatures& found) {
    if (!has_signature(data + at, '\x05', '\x06')) return;
    if (found.count++ == 0) found.first = at;
}

// Sixteen places are looked at in one step: where "P" and, three bytes on, the signature's last
// byte both stand; only those are checked in full. Rare enough in compressed data that the step
// barely ever stops.
EndSignatures find_end_signatures(const unsigned char* data, std::size_t last) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    constexpr std::size_t kStep = sizeof(Bytes);
    EndSignatures found;
    std::size_t at = 0;
    for (; at + kStep <= last + 1 && found.count < 2; at += kStep) {
        Bytes first;
        Bytes fourth;
        std::memcpy(&first, data + at, kStep);
        std::memcpy(&fourth, data + at + 3, kStep);
        const auto both = (first == 'P') & (fourth == 0x06);
        std::uint64_t halves[2];
        std::memcpy(halves, &both, sizeof halves);
        if ((halves[0] | halves[1]) == 0) continue;
        for (std::size_t lane = 0; lane < kStep; ++lane) note_end_signature(data, at + lane, found);
    }
    for (; at <= last && found.count < 2; ++at) note_end_signature(data, at, found);
    return found;
}

FastZipArchive::Buffers& thread_buffers() {
    thread_local FastZipArchive::Buffers buffers;
    return buffers;
}

// The end record, then the central directory into `buffers`; false when anything is unusual.
bool read_directory(int fd, std::uint64_t size, FastZipArchive::Buffers& buffers) {
    if (size < kEndRecordSize) return false;
    const std::size_t window =
        static_cast<std::size_t>(std::min<std::uint64_t>(size, kEndSearchWindow));
    const std::uint64_t window_start = size - window;
    buffers.tail.resize(window);
    if (!read_exactly(fd, buffers.tail.data(), window, window_start)) return false;

    // Exactly one end record in the window, ending the file with its comment, so libzip has no
    // other candidate to weigh.
    const unsigned char* tail = buffers.tail.data();
    const EndSignatures found = find_end_signatures(tail, window - kEndRecordSize);
    if (found.count != 1) return false;
    const std::size_t end = found.first;
    const unsigned char* record = tail + end;
    if (end + kEndRecordSize + get16(record + 20) != window) return false;
    if (end >= kZip64LocatorSize) {
        if (has_signature(record - kZip64LocatorSize, '\x06', '\x07')) return false;
    } else if (window_start > 0) {
        return false;  // a locator could lie just before the window
    }
    const std::uint16_t disk = get16(record + 4);
    const std::uint16_t directory_disk = get16(record + 6);
    const std::uint16_t here = get16(record + 8);
    const std::uint16_t total = get16(record + 10);
    const std::uint32_t directory_size = get32(record + 12);
    const std::uint32_t directory_offset = get32(record + 16);
    if (disk != 0 || directory_disk != 0 || here != total || total == 0 || total == 0xFFFF ||
        directory_size == 0xFFFFFFFF || directory_offset == 0xFFFFFFFF)
        return false;
    const std::uint64_t end_offset = window_start + end;
    if (std::uint64_t{directory_offset} + directory_size != end_offset) return false;

    const unsigned char* directory;
    if (directory_offset >= window_start) {
        directory = tail + (directory_offset - window_start);
    } else {
        buffers.directory.resize(directory_size);
        if (!read_exactly(fd, buffers.directory.data(), directory_size, directory_offset))
            return false;
        directory = buffers.directory.data();
    }

    buffers.names.resize(total);
    buffers.entries.resize(total);
    std::size_t at = 0;
    for (std::size_t i = 0; i < total; ++i) {
        if (directory_size - at < kCentralRecordSize) return false;
        const unsigned char* entry = directory + at;
        if (!has_signature(entry, '\x01', '\x02')) return false;
        const std::size_t name_length = get16(entry + 28);
        const std::size_t extra_length = get16(entry + 30);
        const std::size_t comment_length = get16(entry + 32);
        const std::size_t record_size =
            kCentralRecordSize + name_length + extra_length + comment_length;
        if (directory_size - at < record_size || comment_length != 0) return false;

        EntryInfo& info = buffers.entries[i];
        info.flags = get16(entry + 8);
        info.method = get16(entry + 10);
        info.crc = get32(entry + 16);
        info.compressed = get32(entry + 20);
        info.uncompressed = get32(entry + 24);
        info.offset = get32(entry + 42);
        info.name_length = static_cast<std::uint16_t>(name_length);
        if ((info.flags & kFlagStrongEncryption) || get16(entry + 34) != 0 ||
            info.compressed == 0xFFFFFFFF || info.uncompressed == 0xFFFFFFFF ||
            info.offset == 0xFFFFFFFF)
            return false;
        const unsigned char* name = entry + kCentralRecordSize;
        if (!plain_extra_fields(name + name_length, extra_length)) return false;
        buffers.names[i].assign(reinterpret_cast<const char*>(name), name_length);
        if (!name_kept_as_written(buffers.names[i])) return false;
        at += record_size;
    }
    return at == directory_size;
}

}  // namespace

std::optional<FastZipArchive> FastZipArchive::open(const std::filesystem::path& path) {
    Buffers& buffers = thread_buffers();
    if (buffers.in_use || !buffers.inflating) return std::nullopt;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !read_directory(fd, static_cast<std::uint64_t>(info.st_size), buffers)) {
        ::close(fd);
        return std::nullopt;
    }
    return FastZipArchive(fd, static_cast<std::uint64_t>(info.st_size), buffers);
}

FastZipArchive::FastZipArchive(int fd, std::uint64_t size, Buffers& buffers)
    : fd_(fd), size_(size), buffers_(&buffers) {
    buffers.in_use = true;
}

FastZipArchive::FastZipArchive(FastZipArchive&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      buffers_(std::exchange(other.buffers_, nullptr)) {}

FastZipArchive::~FastZipArchive() {
    if (fd_ >= 0) ::close(fd_);
    if (buffers_ != nullptr) buffers_->in_use = false;
}

const std::vector<std::string>& FastZipArchive::names() const { return buffers_->names; }

namespace {

// The data of `entry` decompressed into `out` (sized to the declared size by the caller) and
// checked: the stream must end exactly at the declared size with the declared CRC.
bool read_entry_data(int fd, std::uint64_t file_size, const EntryInfo& entry,
                     FastZipArchive::Buffers& buffers, unsigned char* out) {
    if (std::uint64_t{entry.offset} + kLocalHeaderSize > file_size) return false;
    std::vector<unsigned char>& chunk = buffers.chunk;
    chunk.resize(kChunkSize);
    // One read for the local header and, mostly, all of the data: the local name is normally
    // the central one, and the local extra fields are short.
    constexpr std::size_t kExtraFieldRoom = 64;
    const std::uint64_t expected =
        kLocalHeaderSize + entry.name_length + kExtraFieldRoom + std::uint64_t{entry.compressed};
    const std::size_t first = static_cast<std::size_t>(
        std::min<std::uint64_t>({kChunkSize, expected, file_size - entry.offset}));
    if (!read_exactly(fd, chunk.data(), first, entry.offset)) return false;
    if (!has_signature(chunk.data(), '\x03', '\x04')) return false;
    const std::uint64_t data_offset = std::uint64_t{entry.offset} + kLocalHeaderSize +
                                      get16(chunk.data() + 26) + get16(chunk.data() + 28);
    if (data_offset + entry.compressed > file_size) return false;

    // The compressed bytes already in the chunk, then the rest chunk by chunk.
    const std::uint64_t header_part = data_offset - entry.offset;
    std::size_t at = 0;
    std::size_t available = 0;
    if (header_part < first) {
        at = static_cast<std::size_t>(header_part);
        available = static_cast<std::size_t>(
            std::min<std::uint64_t>(first - header_part, entry.compressed));
    }
    std::uint64_t next = data_offset + available;
    std::uint64_t left = entry.compressed - available;

    if (entry.method == kMethodStored) {
        if (entry.compressed != entry.uncompressed) return false;
        if (available > 0) std::memcpy(out, chunk.data() + at, available);
        if (left > 0 && !read_exactly(fd, out + available, static_cast<std::size_t>(left), next))
            return false;
    } else {
        z_stream& z = buffers.stream;
        if (inflateReset(&z) != Z_OK) return false;
        z.next_out = out;
        z.avail_out = entry.uncompressed;
        for (;;) {
            if (available == 0 && left > 0) {
                available = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, left));
                if (!read_exactly(fd, chunk.data(), available, next)) return false;
                next += available;
                left -= available;
                at = 0;
            }
            z.next_in = chunk.data() + at;
            z.avail_in = static_cast<uInt>(available);
            const int status = inflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            // Every compressed byte must be used, and the stream end exactly at the declared size.
            if (status == Z_STREAM_END) {
                if (left != 0 || z.avail_in != 0 || z.total_out != entry.uncompressed) return false;
                break;
            }
            if (status != Z_OK || left == 0 || z.avail_in != 0) return false;
            available = 0;
        }
    }
    return crc32(0, out, entry.uncompressed) == entry.crc;
}

}  // namespace

namespace {

// The index of the entry named `name`; none when it is missing or repeated (libzip's name
// table would then decide which copy is meant).
std::optional<std::size_t> unique_entry(const std::vector<std::string>& names,
                                        std::string_view name) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != name) continue;
        if (found) return std::nullopt;
        found = i;
    }
    return found;
}

// The entry checks that come before any data is read, in read_zip_entry's order.
FastZipStatus check_entry(const EntryInfo& entry, std::uint64_t cap) {
    if (too_large(entry, cap)) return FastZipStatus::TooLarge;
    if ((entry.flags & kFlagEncrypted) ||
        (entry.method != kMethodStored && entry.method != kMethodDeflated))
        return FastZipStatus::Unusual;
    return FastZipStatus::Read;
}

}  // namespace

FastZipStatus FastZipArchive::read_text(std::string_view name, std::uint64_t cap,
                                        std::string_view& out) {
    const auto index = unique_entry(buffers_->names, name);
    if (!index) return FastZipStatus::Unusual;
    const EntryInfo& entry = buffers_->entries[*index];
    if (const auto checked = check_entry(entry, cap); checked != FastZipStatus::Read)
        return checked;
    std::string& text = buffers_->text;
    text.resize(entry.uncompressed);
    if (!read_entry_data(fd_, size_, entry, *buffers_,
                         reinterpret_cast<unsigned char*>(text.data())))
        return FastZipStatus::Unusual;
    out = text;
    return FastZipStatus::Read;
}

FastZipStatus FastZipArchive::read_bytes(std::string_view name, std::uint64_t cap, IconBytes& out) {
    const auto index = unique_entry(buffers_->names, name);
    if (!index) return FastZipStatus::Unusual;
    const EntryInfo& entry = buffers_->entries[*index];
    if (const auto checked = check_entry(entry, cap); checked != FastZipStatus::Read)
        return checked;
    out.resize(entry.uncompressed);
    if (!read_entry_data(fd_, size_, entry, *buffers_, out.data())) return FastZipStatus::Unusual;
    return FastZipStatus::Read;
}

}  // namespace tovrin::mods
