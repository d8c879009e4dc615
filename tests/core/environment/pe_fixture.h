// Minimal PE images with a version resource, built in memory for the version-reader tests.
//
// `build_version_info` lays out a VS_VERSIONINFO block from a description (fixed file version,
// string tables, translations); `build_pe` wraps any resource data in a PE32 or PE32+ image with
// a dummy code section and a resource section holding a one-entry type/name/language tree. The
// version data comes last, so cutting the image anywhere cuts something the reader needs. The
// offsets of the parts are returned so that tests can damage one field on purpose.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tovrin::testing {

struct VersionInfoContent {
    struct Table {
        std::string key;  // eight hex digits, language then code page, e.g. "040904b0"
        std::vector<std::pair<std::u16string, std::u16string>> strings;
    };
    std::optional<std::array<std::uint16_t, 4>> fixed_file_version;  // absent: no fixed info
    std::vector<Table> tables;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;  // absent: no VarFileInfo
};

struct PeOptions {
    bool pe32_plus = false;
    std::uint32_t resource_type = 16;  // RT_VERSION; another type gives an image without one
};

// Where the parts of a built image are, as file offsets.
struct PeImage {
    std::string bytes;
    std::size_t pe_header = 0;  // "PE\0\0"
    std::size_t optional_header = 0;
    std::size_t section_table = 0;
    std::size_t resource_section = 0;  // the root resource directory
    std::size_t names_directory = 0;
    std::size_t languages_directory = 0;
    std::size_t data_entry = 0;
    std::size_t version_info = 0;
};

inline void put16(std::string& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
}

inline void put32(std::string& out, std::size_t at, std::uint32_t v) {
    put16(out, at, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, at + 2, static_cast<std::uint16_t>(v >> 16));
}

inline void pad4(std::string& out) {
    while (out.size() % 4 != 0) out.push_back('\0');
}

inline std::string utf16le(std::u16string_view text, bool terminated) {
    std::string out;
    for (char16_t unit : text) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
    if (terminated) out.append(2, '\0');
    return out;
}

// One block: length, value length, type, key, value, children, each part 4-byte aligned.
inline std::string version_block(std::u16string_view key, std::uint16_t type, std::string value,
                                 std::uint16_t value_length,
                                 const std::vector<std::string>& children) {
    std::string out(6, '\0');
    out += utf16le(key, true);
    pad4(out);
    out += value;
    for (const std::string& child : children) {
        pad4(out);
        out += child;
    }
    put16(out, 0, static_cast<std::uint16_t>(out.size()));
    put16(out, 2, value_length);
    put16(out, 4, type);
    return out;
}

inline std::string build_version_info(const VersionInfoContent& content) {
    std::string fixed;
    if (content.fixed_file_version) {
        const auto& v = *content.fixed_file_version;
        fixed.assign(52, '\0');
        put32(fixed, 0, 0xFEEF04BD);
        put32(fixed, 4, 0x00010000);
        put32(fixed, 8, static_cast<std::uint32_t>(v[0]) << 16 | v[1]);
        put32(fixed, 12, static_cast<std::uint32_t>(v[2]) << 16 | v[3]);
        put32(fixed, 16, static_cast<std::uint32_t>(v[0]) << 16 | v[1]);
        put32(fixed, 20, static_cast<std::uint32_t>(v[2]) << 16 | v[3]);
    }
    std::vector<std::string> children;
    if (!content.tables.empty()) {
        std::vector<std::string> tables;
        for (const auto& table : content.tables) {
            std::vector<std::string> strings;
            for (const auto& [name, value] : table.strings)
                strings.push_back(version_block(name, 1, utf16le(value, true),
                                                static_cast<std::uint16_t>(value.size() + 1), {}));
            const std::u16string key(table.key.begin(), table.key.end());
            tables.push_back(version_block(key, 1, "", 0, strings));
        }
        children.push_back(version_block(u"StringFileInfo", 1, "", 0, tables));
    }
    if (!content.translations.empty()) {
        std::string pairs;
        for (const auto& [language, code_page] : content.translations) {
            pairs.append(4, '\0');
            put16(pairs, pairs.size() - 4, language);
            put16(pairs, pairs.size() - 2, code_page);
        }
        const auto length = static_cast<std::uint16_t>(pairs.size());
        children.push_back(version_block(u"VarFileInfo", 1, "", 0,
                                         {version_block(u"Translation", 0, pairs, length, {})}));
    }
    return version_block(u"VS_VERSION_INFO", 0, fixed, static_cast<std::uint16_t>(fixed.size()),
                         children);
}

inline PeImage build_pe(const std::string& resource_data, const PeOptions& options = {}) {
    constexpr std::uint32_t kCodeRva = 0x1000, kCodeRaw = 0x200, kCodeSize = 0x200;
    constexpr std::uint32_t kResourceRva = 0x2000, kResourceRaw = 0x400;
    PeImage image;
    std::string& out = image.bytes;

    out.assign(0x80, '\0');  // DOS header and a stub-sized gap
    out[0] = 'M';
    out[1] = 'Z';
    image.pe_header = 0x80;
    put32(out, 0x3C, static_cast<std::uint32_t>(image.pe_header));

    const std::size_t optional_size = options.pe32_plus ? 240 : 224;
    out.append(24 + optional_size + 2 * 40, '\0');
    out.replace(image.pe_header, 4, std::string("PE\0\0", 4));
    const std::size_t coff = image.pe_header + 4;
    put16(out, coff, options.pe32_plus ? 0x8664 : 0x014C);
    put16(out, coff + 2, 2);
    put16(out, coff + 16, static_cast<std::uint16_t>(optional_size));
    put16(out, coff + 18, 0x0102);

    image.optional_header = coff + 20;
    const std::size_t opt = image.optional_header;
    put16(out, opt, options.pe32_plus ? 0x20B : 0x10B);
    const std::size_t count_at = opt + (options.pe32_plus ? 108 : 92);
    put32(out, count_at, 16);
    put32(out, opt + 32, 0x1000);  // section alignment
    put32(out, opt + 36, 0x200);   // file alignment

    // The resource section: three one-entry directories, a data entry, then the data.
    std::string rsrc(3 * 24 + 16, '\0');
    const std::size_t names_at = 24, languages_at = 48, entry_at = 72;
    put16(rsrc, 14, 1);
    put32(rsrc, 16, options.resource_type);
    put32(rsrc, 20, 0x80000000u | names_at);
    put16(rsrc, names_at + 14, 1);
    put32(rsrc, names_at + 16, 1);
    put32(rsrc, names_at + 20, 0x80000000u | languages_at);
    put16(rsrc, languages_at + 14, 1);
    put32(rsrc, languages_at + 16, 0x409);
    put32(rsrc, languages_at + 20, entry_at);
    const std::size_t data_at = rsrc.size();
    put32(rsrc, entry_at, kResourceRva + static_cast<std::uint32_t>(data_at));
    put32(rsrc, entry_at + 4, static_cast<std::uint32_t>(resource_data.size()));
    rsrc += resource_data;

    const auto rsrc_size = static_cast<std::uint32_t>(rsrc.size());
    put32(out, count_at + 4 + 2 * 8, kResourceRva);
    put32(out, count_at + 4 + 2 * 8 + 4, rsrc_size);

    image.section_table = opt + optional_size;
    auto section = [&](std::size_t at, const char* name, std::uint32_t rva, std::uint32_t size,
                       std::uint32_t raw) {
        out.replace(at, 8, std::string(name).append(8 - std::string(name).size(), '\0'));
        put32(out, at + 8, size);
        put32(out, at + 12, rva);
        put32(out, at + 16, size);
        put32(out, at + 20, raw);
    };
    section(image.section_table, ".text", kCodeRva, kCodeSize, kCodeRaw);
    section(image.section_table + 40, ".rsrc", kResourceRva, rsrc_size, kResourceRaw);

    out.resize(kCodeRaw, '\0');
    out.append(kCodeSize, '\xCC');
    image.resource_section = kResourceRaw;
    image.names_directory = kResourceRaw + names_at;
    image.languages_directory = kResourceRaw + languages_at;
    image.data_entry = kResourceRaw + entry_at;
    image.version_info = kResourceRaw + data_at;
    out += rsrc;
    return image;
}

}  // namespace tovrin::testing
