#include "core/environment/pe_version.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/utf8.h"
#include "core/version.h"

namespace tovrin {

namespace {

constexpr std::uint32_t kVersionResourceType = 16;  // RT_VERSION
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::size_t kMaxSections = 96;  // the Windows loader refuses more
constexpr int kResourceTreeBudget = 64;   // directories read plus resources tried
constexpr std::size_t kMaxTranslations = 256;
constexpr std::size_t kMaxVersionBlock = 0xFFFF;  // a block's length is a 16-bit field
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BDu;
constexpr std::size_t kFixedInfoSize = 52;

// Every read of a field goes through these two, so a check that was missed upstream stops here in
// debug builds instead of reading past the buffer.
std::uint16_t le16(std::string_view bytes, std::size_t at) {
    assert(at <= bytes.size() && bytes.size() - at >= 2);
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t le32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(le16(bytes, at)) |
           static_cast<std::uint32_t>(le16(bytes, at + 2)) << 16;
}

std::size_t align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

bool ascii_iequals(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// UTF-16LE up to the first NUL (or the end), as UTF-8 with unpaired surrogates as U+FFFD.
std::string utf8_from_utf16le(std::string_view bytes) {
    std::string out;
    std::size_t at = 0;
    while (at + 2 <= bytes.size()) {
        const char32_t unit = le16(bytes, at);
        at += 2;
        if (unit == 0) break;
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 2 <= bytes.size()) {
            const char32_t low = le16(bytes, at);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                at += 2;
                append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        append_utf8(out, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
    }
    return out;
}

// Byte ranges of one open file, checked against its size before anything is read. The first
// failed system read is kept, and every later read fails too.
class FileBytes {
public:
    FileBytes(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

    bool contains(std::uint64_t offset, std::uint64_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }

    std::optional<std::string> read(std::uint64_t offset, std::uint64_t count) {
        if (read_errno_ != 0 || !contains(offset, count)) return std::nullopt;
        std::string out(count, '\0');
        std::size_t done = 0;
        while (done < count) {
            const ssize_t n =
                ::pread(fd_, out.data() + done, count - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                read_errno_ = errno;
                return std::nullopt;
            }
            if (n == 0) return std::nullopt;  // the file shrank while we read it
            done += static_cast<std::size_t>(n);
        }
        return out;
    }

    int read_errno() const { return read_errno_; }

private:
    int fd_;
    std::uint64_t size_;
    int read_errno_ = 0;
};

// ---- PE headers and sections ----

struct Section {
    std::uint32_t virtual_address;
    std::uint32_t raw_size;
    std::uint32_t raw_offset;
};

struct Image {
    FileBytes& file;
    std::vector<Section> sections;
    std::uint32_t resource_rva = 0;

    // Where `count` bytes at a relative virtual address are in the file; they must lie in the
    // file-backed part of one section, and in the file.
    std::optional<std::uint64_t> locate(std::uint64_t rva, std::uint64_t count) const {
        for (const Section& s : sections) {
            if (rva < s.virtual_address) continue;
            const std::uint64_t into = rva - s.virtual_address;
            if (into >= s.raw_size) continue;
            if (count > s.raw_size - into) return std::nullopt;
            const std::uint64_t offset = std::uint64_t{s.raw_offset} + into;
            if (!file.contains(offset, count)) return std::nullopt;
            return offset;
        }
        return std::nullopt;
    }

    std::optional<std::string> read_rva(std::uint64_t rva, std::uint64_t count) const {
        const auto offset = locate(rva, count);
        if (!offset) return std::nullopt;
        return file.read(*offset, count);
    }
};

std::optional<Image> read_image(FileBytes& file) {
    const auto dos = file.read(0, 64);
    if (!dos || dos->compare(0, 2, "MZ") != 0) return std::nullopt;
    const std::uint64_t pe_at = le32(*dos, 0x3C);

    // "PE\0\0" and the COFF file header.
    const auto coff = file.read(pe_at, 24);
    if (!coff || coff->compare(0, 4, std::string_view("PE\0\0", 4)) != 0) return std::nullopt;
    const std::size_t section_count = le16(*coff, 6);
    const std::size_t optional_size = le16(*coff, 20);
    if (section_count == 0 || section_count > kMaxSections) return std::nullopt;

    const auto optional = file.read(pe_at + 24, optional_size);
    if (!optional || optional_size < 2) return std::nullopt;
    std::size_t directory_count_at;
    switch (le16(*optional, 0)) {
        case 0x10B:
            directory_count_at = 92;
            break;  // PE32
        case 0x20B:
            directory_count_at = 108;
            break;  // PE32+
        default:
            return std::nullopt;
    }
    const std::size_t resource_entry_at = directory_count_at + 4 + 2 * 8;
    if (optional_size < resource_entry_at + 8 || le32(*optional, directory_count_at) < 3)
        return std::nullopt;

    Image image{file, {}, le32(*optional, resource_entry_at)};
    if (image.resource_rva == 0) return std::nullopt;

    const auto table = file.read(pe_at + 24 + optional_size, section_count * 40);
    if (!table) return std::nullopt;
    for (std::size_t i = 0; i < section_count; ++i) {
        const std::size_t at = i * 40;
        image.sections.push_back(
            {le32(*table, at + 12), le32(*table, at + 16), le32(*table, at + 20)});
    }
    return image;
}

// ---- The resource tree ----

struct DirectoryEntry {
    std::uint32_t name;    // an id, or with the high bit set the offset of a name
    std::uint32_t target;  // with the high bit set a subdirectory, else a data entry
    bool is_id(std::uint32_t id) const { return (name & kHighBit) == 0 && name == id; }
    bool is_directory() const { return (target & kHighBit) != 0; }
    std::uint32_t offset() const { return target & ~kHighBit; }
};

// The entries of the resource directory at `offset` from the start of the resource tree.
std::optional<std::vector<DirectoryEntry>> read_directory(const Image& image,
                                                          std::uint32_t offset) {
    const std::uint64_t at = std::uint64_t{image.resource_rva} + offset;
    const auto header = image.read_rva(at, 16);
    if (!header) return std::nullopt;
    const std::size_t count = std::size_t{le16(*header, 12)} + le16(*header, 14);
    const auto raw = image.read_rva(at + 16, count * 8);
    if (!raw) return std::nullopt;
    std::vector<DirectoryEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back({le32(*raw, i * 8), le32(*raw, i * 8 + 4)});
    return entries;
}

// The bytes of the resource whose data entry is at `offset` from the start of the tree: all of
// them must be in the file, but no more than one version block's worth is read.
std::optional<std::string> read_resource_data(const Image& image, std::uint32_t offset) {
    const auto entry = image.read_rva(std::uint64_t{image.resource_rva} + offset, 16);
    if (!entry) return std::nullopt;
    const std::uint32_t data_rva = le32(*entry, 0);
    const std::uint32_t size = le32(*entry, 4);
    if (!image.locate(data_rva, size)) return std::nullopt;
    return image.read_rva(data_rva, std::min<std::uint64_t>(size, kMaxVersionBlock));
}

// ---- VS_VERSIONINFO blocks ----

// One block: a 16-bit length, value length and type, a NUL-terminated UTF-16 key, the value and
// the child blocks, each part starting on a 4-byte boundary. Offsets index the resource data.
struct Block {
    std::size_t end;
    std::string key;
    std::size_t value_begin;
    std::size_t value_end;
    std::size_t children_begin;
};

std::optional<Block> read_block(std::string_view data, std::size_t at, std::size_t limit) {
    if (at > limit || limit - at < 6) return std::nullopt;
    const std::size_t length = le16(data, at);
    if (length < 6 || length > limit - at) return std::nullopt;
    const std::size_t end = at + length;
    const std::size_t value_length = le16(data, at + 2);
    const bool is_text = le16(data, at + 4) == 1;

    std::size_t key_end = at + 6;
    while (key_end + 2 <= end && le16(data, key_end) != 0) key_end += 2;
    if (key_end + 2 > end) return std::nullopt;  // the key runs past the block

    Block block;
    block.end = end;
    block.key = utf8_from_utf16le(data.substr(at + 6, key_end - (at + 6)));
    block.value_begin = std::min(align4(key_end + 2), end);
    const std::size_t value_bytes = is_text ? value_length * 2 : value_length;
    block.value_end = std::min(block.value_begin + value_bytes, end);
    block.children_begin = std::min(align4(block.value_end), end);
    return block;
}

// Calls `visit` for each well-formed child of `parent`, stopping at the first malformed one.
template <class Visit>
void for_each_child(std::string_view data, const Block& parent, Visit&& visit) {
    std::size_t at = parent.children_begin;
    while (at < parent.end) {
        const auto child = read_block(data, at, parent.end);
        if (!child) return;
        visit(*child);
        at = align4(child->end);  // a child is at least 6 bytes long, so this always advances
    }
}

std::string text_value(std::string_view data, const Block& block) {
    return utf8_from_utf16le(data.substr(block.value_begin, block.value_end - block.value_begin));
}

std::optional<std::array<std::uint16_t, 4>> fixed_file_version(std::string_view data,
                                                               const Block& root) {
    if (root.value_end - root.value_begin < kFixedInfoSize) return std::nullopt;
    if (le32(data, root.value_begin) != kFixedInfoSignature) return std::nullopt;
    const std::uint32_t most = le32(data, root.value_begin + 8);
    const std::uint32_t least = le32(data, root.value_begin + 12);
    return std::array<std::uint16_t, 4>{
        static_cast<std::uint16_t>(most >> 16), static_cast<std::uint16_t>(most & 0xFFFF),
        static_cast<std::uint16_t>(least >> 16), static_cast<std::uint16_t>(least & 0xFFFF)};
}

void read_string_tables(std::string_view data, const Block& string_file_info,
                        VersionResource& out) {
    for_each_child(data, string_file_info, [&](const Block& table_block) {
        VersionResource::StringTable table;
        for (char c : table_block.key)
            table.key += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        for_each_child(data, table_block, [&](const Block& string) {
            table.strings.emplace_back(string.key, text_value(data, string));
        });
        out.string_tables.push_back(std::move(table));
    });
}

void read_translations(std::string_view data, const Block& var_file_info, VersionResource& out) {
    bool seen = false;
    for_each_child(data, var_file_info, [&](const Block& var) {
        if (seen || !ascii_iequals(var.key, "Translation")) return;
        seen = true;
        for (std::size_t at = var.value_begin;
             at + 4 <= var.value_end && out.translations.size() < kMaxTranslations; at += 4)
            out.translations.push_back({le16(data, at), le16(data, at + 2)});
    });
}

std::optional<VersionResource> parse_version_info(std::string_view data) {
    const auto root = read_block(data, 0, data.size());
    if (!root || !ascii_iequals(root->key, "VS_VERSION_INFO")) return std::nullopt;
    VersionResource out;
    out.fixed_file_version = fixed_file_version(data, *root);
    bool seen_strings = false;
    bool seen_vars = false;
    for_each_child(data, *root, [&](const Block& child) {
        if (!seen_strings && ascii_iequals(child.key, "StringFileInfo")) {
            seen_strings = true;
            read_string_tables(data, child, out);
        } else if (!seen_vars && ascii_iequals(child.key, "VarFileInfo")) {
            seen_vars = true;
            read_translations(data, child, out);
        }
    });
    return out;
}

// The tree has three fixed levels (type, name, language); the first version resource that parses
// wins. A hostile tree can point anywhere, even back at itself, so the walk has a budget.
std::optional<VersionResource> find_version_resource(const Image& image) {
    const auto types = read_directory(image, 0);
    if (!types) return std::nullopt;
    const auto type = std::find_if(types->begin(), types->end(), [](const DirectoryEntry& e) {
        return e.is_id(kVersionResourceType) && e.is_directory();
    });
    if (type == types->end()) return std::nullopt;
    const auto names = read_directory(image, type->offset());
    if (!names) return std::nullopt;

    int budget = kResourceTreeBudget;
    for (const DirectoryEntry& name : *names) {
        if (budget-- <= 0) return std::nullopt;
        if (!name.is_directory()) continue;
        const auto languages = read_directory(image, name.offset());
        if (!languages) continue;
        for (const DirectoryEntry& language : *languages) {
            if (budget-- <= 0) return std::nullopt;
            if (language.is_directory()) continue;
            const auto data = read_resource_data(image, language.offset());
            if (!data) continue;
            if (auto resource = parse_version_info(*data)) return resource;
        }
    }
    return std::nullopt;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

const std::string* VersionResource::string_value(const Translation& translation,
                                                 std::string_view name) const {
    const std::string key =
        fmt::format("{:04x}{:04x}", translation.language, translation.code_page);
    for (const StringTable& table : string_tables) {
        if (table.key != key) continue;
        for (const auto& [string_name, value] : table.strings)
            if (ascii_iequals(string_name, name)) return &value;
        return nullptr;
    }
    return nullptr;
}

Result<VersionResource> read_version_resource(const std::filesystem::path& file) {
    // Non-blocking, so that a FIFO in the game folder cannot hang the open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Err{path_io_error(file, os_io_source(errno))};
    const FileDescriptor closer(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Err{path_io_error(file, os_io_source(errno))};
    if (S_ISDIR(info.st_mode)) return Err{path_io_error(file, os_io_source(EISDIR))};
    if (!S_ISREG(info.st_mode)) return Err{version_resource_error(file)};

    FileBytes bytes(fd, static_cast<std::uint64_t>(info.st_size));
    std::optional<VersionResource> resource;
    if (const auto image = read_image(bytes)) resource = find_version_resource(*image);
    if (bytes.read_errno() != 0) return Err{path_io_error(file, os_io_source(bytes.read_errno()))};
    if (!resource) return Err{version_resource_error(file)};
    return std::move(*resource);
}

std::optional<std::string> version_from_resource(const VersionResource& resource) {
    for (std::string_view name : {"FileVersion", "ProductVersion"}) {
        for (const auto& translation : resource.translations) {
            const std::string* value = resource.string_value(translation, name);
            if (!value) continue;
            if (auto version = normalize_version(*value)) return version;
        }
    }
    if (const auto& fixed = resource.fixed_file_version) {
        const std::string text =
            fmt::format("{}.{}.{}.{}", (*fixed)[0], (*fixed)[1], (*fixed)[2], (*fixed)[3]);
        if (text != "0.0.0.0") return normalize_version(text);
    }
    return std::nullopt;
}

Result<std::string> read_file_version(const std::filesystem::path& file) {
    auto resource = read_version_resource(file);
    if (!resource) return Err{std::move(resource).error()};
    if (auto version = version_from_resource(*resource)) return std::move(*version);
    return Err{version_resource_error(file)};
}

}  // namespace tovrin
