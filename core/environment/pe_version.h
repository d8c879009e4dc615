// The version resource of a Windows PE image (an .exe or .dll, 32- or 64-bit), read from a file.
//
// The game ships its version in the version resource of its executables and libraries, also on
// Linux and macOS, so detection reads it from there. No packaged reader fits, so this module parses
// the format itself: DOS header, PE header, section table, the resource tree down to the version
// resource, and the VS_VERSIONINFO block inside it.
//
// Files come from the player's disk and may be truncated or hostile. Every offset and size is
// checked against the file before it is used, loops are bounded by the data they walk and by fixed
// caps, and nothing recurses. Only the headers, the resource directories on the way and the
// version block itself (at most 64 KiB) are read; the rest of the file is never loaded.
//
// Pure functions over the file system; no state, no locks, any thread. Failures are values: an
// unreadable file is `CoreError::Io` at the file, a file that is not a PE image or has no usable
// version resource is `CoreError::VersionResource` for the file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/core_error.h"
#include "core/result.h"

namespace tovrin {

// What a version resource says, as written in it. Texts are UTF-8, converted from UTF-16 with
// invalid characters replaced by U+FFFD.
struct VersionResource {
    // One (language, code page) pair of the translation list ("VarFileInfo"/"Translation").
    struct Translation {
        std::uint16_t language = 0;
        std::uint16_t code_page = 0;
    };
    // One string table of "StringFileInfo": its key (eight hex digits, language then code page,
    // lower-cased here) and its key-value strings in file order.
    struct StringTable {
        std::string key;
        std::vector<std::pair<std::string, std::string>> strings;
    };

    std::vector<Translation> translations;   // in file order
    std::vector<StringTable> string_tables;  // in file order
    // The file version of the fixed file information, as its four 16-bit parts, most significant
    // first; absent when the block carries no valid fixed information.
    std::optional<std::array<std::uint16_t, 4>> fixed_file_version;

    // The value of `name` (ASCII case ignored) in the string table of the given translation; the
    // first such table and the first such string win.
    const std::string* string_value(const Translation& translation, std::string_view name) const;
};

// Reads the version resource of the PE image at `file`.
Result<VersionResource> read_version_resource(const std::filesystem::path& file);

// The game version a resource states, normalised (`normalize_version`): "FileVersion", then
// "ProductVersion", each looked up in the string table of every translation in order, the first
// that normalises winning; otherwise the fixed file version unless it is 0.0.0.0. Nothing when
// none of them gives a version.
std::optional<std::string> version_from_resource(const VersionResource& resource);

// The game version of the PE image at `file`: `read_version_resource` and then
// `version_from_resource`; `CoreError::VersionResource` when the resource gives no version.
Result<std::string> read_file_version(const std::filesystem::path& file);

}  // namespace tovrin
