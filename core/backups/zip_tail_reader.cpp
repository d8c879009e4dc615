// The last entry of a zip, found from the archive's end.

#include "core/backups/zip_tail_reader.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "core/backups/zip_records.h"

namespace tovrin::backups {

namespace {

using namespace zip_records;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
// The end record's comment length has 16 bits, so at most 65535 bytes follow the record; a window
// of 64 KiB plus the record reaches back far enough for any comment.
constexpr std::size_t kTailWindow = 64 * 1024;

// Starts at the highest byte, so the bytes 50 4b 05 06 give 0x06054b50. There is no bounds check
// here: the caller makes sure that `at + width` lies within `bytes`.
std::uint64_t le(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

class File {
public:
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer. A failed open isn't
    // reported here; it shows as none from size(), which has to be asked first.
    explicit File(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~File() {
        if (fd_ >= 0) ::close(fd_);
    }
    // The destructor closes the descriptor, so a copy would close it twice.
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    std::optional<std::uint64_t> size() const {
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
        return static_cast<std::uint64_t>(info.st_size);
    }
    // Gives exactly `length` bytes or none: a short pread is continued, one broken by a signal is
    // repeated, and the end of the file before `length` counts as failure. Callers can therefore
    // index the result without checking its size.
    std::optional<std::string> read(std::uint64_t at, std::size_t length) const {
        std::string out(length, '\0');
        std::size_t done = 0;
        while (done < length) {
            const ssize_t got =
                ::pread(fd_, out.data() + done, length - done, static_cast<off_t>(at + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return std::nullopt;
            done += static_cast<std::size_t>(got);
        }
        return out;
    }

private:
    int fd_;
};

struct Directory {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// The central directory's place from the end record (and its Zip64 form when a field is full).
std::optional<Directory> find_directory(const File& file, std::uint64_t file_size) {
    const std::size_t window =
        static_cast<std::size_t>(std::min<std::uint64_t>(file_size, kTailWindow + kEndSize));
    if (window < kEndSize) return std::nullopt;
    const std::uint64_t window_at = file_size - window;
    const auto tail = file.read(window_at, window);
    if (!tail) return std::nullopt;
    // Searches backwards from the last place where an end record fits. With a window of 22 bytes
    // `at` is 0 on the one pass.
    for (std::size_t at = window - kEndSize + 1; at-- > 0;) {
        // A signature may also turn up by chance inside the archive comment, so the comment length
        // at +20 must make the record end exactly at the end of the file.
        if (le(*tail, at, 4) != kEndSignature || at + kEndSize + le(*tail, at + 20, 2) != window)
            continue;
        Directory directory{le(*tail, at + 16, 4), le(*tail, at + 12, 4)};
        // A full field says that the real value stands in the Zip64 end record, and one full field
        // of the three is enough to go there.
        if (directory.offset != 0xFFFFFFFF && directory.size != 0xFFFFFFFF &&
            le(*tail, at + 10, 2) != 0xFFFF) {
            if (directory.offset + directory.size > window_at + at) return std::nullopt;
            return directory;
        }
        // The 20-byte Zip64 locator stands directly before the end record and holds, at +8, the
        // offset of the Zip64 end record. If it begins before the window, there is no answer.
        if (at < 20 || le(*tail, at - 20, 4) != kZip64LocatorSignature) return std::nullopt;
        const std::uint64_t end64 = le(*tail, at - 20 + 8, 8);
        const auto record = file.read(end64, 56);
        if (!record || le(*record, 0, 4) != kZip64EndSignature) return std::nullopt;
        directory = {le(*record, 48, 8), le(*record, 40, 8)};
        if (directory.offset + directory.size > end64) return std::nullopt;
        return directory;
    }
    return std::nullopt;
}

struct LastEntry {
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressed = 0;
    std::uint64_t uncompressed = 0;
    std::uint64_t local_offset = 0;
};

// The central record that ends exactly where the directory ends, when it names `name`.
std::optional<LastEntry> find_last_entry(const File& file, const Directory& directory,
                                         std::string_view name) {
    const std::size_t window =
        static_cast<std::size_t>(std::min<std::uint64_t>(directory.size, kTailWindow));
    if (window < kCentralSize + name.size()) return std::nullopt;
    const auto tail = file.read(directory.offset + directory.size - window, window);
    if (!tail) return std::nullopt;
    // Record lengths vary, so the last record can't be reached by stepping back from the end. Each
    // position where the fixed part and `name` would fit is tried, the latest first.
    for (std::size_t at = window - kCentralSize - name.size() + 1; at-- > 0;) {
        if (le(*tail, at, 4) != kCentralSignature) continue;
        const std::size_t name_size = le(*tail, at + 28, 2);
        const std::size_t extra_size = le(*tail, at + 30, 2);
        const std::size_t comment_size = le(*tail, at + 32, 2);
        // Signature bytes inside a name or extra field are passed over here unless the three
        // lengths read from them also add up to the directory's end.
        if (at + kCentralSize + name_size + extra_size + comment_size != window) continue;
        // The record that ends the directory settles the question: under another name the search
        // stops instead of going on to earlier entries.
        if (std::string_view(*tail).substr(at + kCentralSize, name_size) != name)
            return std::nullopt;
        LastEntry entry{static_cast<std::uint16_t>(le(*tail, at + 10, 2)),
                        static_cast<std::uint32_t>(le(*tail, at + 16, 4)), le(*tail, at + 20, 4),
                        le(*tail, at + 24, 4), le(*tail, at + 42, 4)};
        // The Zip64 field holds, in this order, each of the three that is full.
        std::string_view extra =
            std::string_view(*tail).substr(at + kCentralSize + name_size, extra_size);
        while (extra.size() >= 4) {
            const std::size_t id = le(extra, 0, 2), size = le(extra, 2, 2);
            if (4 + size > extra.size()) return std::nullopt;
            if (id == 1) {
                std::string_view field = extra.substr(4, size);
                // Values that fit in 32 bits are absent from the field. If just `compressed` is
                // full, the field's first 8 bytes belong to it, and `uncompressed` is skipped
                // without consuming anything.
                for (std::uint64_t* value :
                     {&entry.uncompressed, &entry.compressed, &entry.local_offset}) {
                    if (*value != 0xFFFFFFFF) continue;
                    if (field.size() < 8) return std::nullopt;
                    *value = le(field, 0, 8);
                    field.remove_prefix(8);
                }
            }
            extra.remove_prefix(4 + size);
        }
        return entry;
    }
    return std::nullopt;
}

// Output space for the declared length is allocated up front, so a single inflate call with
// Z_FINISH has to complete the stream. The caller must have limited `length` before.
std::optional<std::string> inflate_raw(const std::string& compressed, std::uint64_t length) {
    std::string out(static_cast<std::size_t>(length), '\0');
    z_stream stream{};
    // Negative window bits select raw deflate, the form inside a zip, which has no zlib header or
    // checksum.
    if (inflateInit2(&stream, -15) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = ::inflate(&stream, Z_FINISH);
    // Both conditions are needed: a stream that ends early leaves output space over, and one that
    // holds more than `length` doesn't reach its end.
    const bool whole = result == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    if (!whole) return std::nullopt;
    return out;
}

}  // namespace

// Goes from the end record to the central directory, its last record, the local header and finally
// the data. Each step uses offsets that the one before has produced, and the first that fails ends
// in none.
std::optional<std::string> read_last_zip_entry(const std::filesystem::path& archive,
                                               std::string_view name, std::uint64_t cap) {
    const File file(archive);
    const auto file_size = file.size();
    if (!file_size) return std::nullopt;
    const auto directory = find_directory(file, *file_size);
    if (!directory) return std::nullopt;
    const auto entry = find_last_entry(file, *directory, name);
    // The sizes are checked before anything is allocated for them. Deflate can make incompressible
    // data slightly larger, so the compressed size gets some room: a cap of 8000 admits 8000 +
    // 1000 + 1024 = 10024 bytes.
    if (!entry || entry->uncompressed > cap || entry->compressed > cap + cap / 8 + 1024 ||
        (entry->method != 0 && entry->method != 8) ||
        entry->local_offset + kLocalSize > directory->offset)
        return std::nullopt;
    const auto local = file.read(entry->local_offset, kLocalSize);
    if (!local || le(*local, 0, 4) != kLocalSignature) return std::nullopt;
    // The name and extra lengths must come from the local header, as its extra field can differ
    // from the central one. ZipWriter writes 20 extra bytes locally and often none centrally.
    const std::uint64_t data_at =
        entry->local_offset + kLocalSize + le(*local, 26, 2) + le(*local, 28, 2);
    if (data_at + entry->compressed > directory->offset) return std::nullopt;
    const auto compressed = file.read(data_at, static_cast<std::size_t>(entry->compressed));
    if (!compressed) return std::nullopt;
    std::optional<std::string> bytes =
        entry->method == 0 ? compressed : inflate_raw(*compressed, entry->uncompressed);
    // For a stored entry this is what compares the two recorded sizes, as its bytes are taken over
    // unchanged.
    if (!bytes || bytes->size() != entry->uncompressed) return std::nullopt;
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef*>(bytes->data()), static_cast<uInt>(bytes->size()));
    if (static_cast<std::uint32_t>(crc) != entry->crc) return std::nullopt;
    return bytes;
}

}  // namespace tovrin::backups
