// Unpacking a mod archive into a folder, treating the archive as hostile: every entry must stay
// inside the folder, and the archive may not unpack to more than it can be trusted with.
//
// An entry is refused when its name is absolute ("/x", "\x"), starts with a drive ("C:..."),
// has a ".." component, or when it is a link, a device, a pipe or a socket by its recorded Unix
// mode. "\" counts as a separator as well as "/", so names written on Windows unpack into folders.
// Nothing but plain folders and files is ever created, so no link inside the folder can lead a
// later entry outside. The size rule is checked on the archive's directory before anything is
// written, and while unpacking no entry may produce more bytes than its header declares, so the
// bytes written never exceed the declared total.
//
// An open archive belongs to one thread. Errors are texts naming the entry; nothing is logged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

struct zip;

namespace tovrin::mods {

// 2 GiB: an archive whose entries declare more in total is not installed (exactly this passes).
inline constexpr std::uint64_t kMaxUnpackedBytes = 2147483648ULL;
// More entries than any mod needs; an archive with more is not installed.
inline constexpr std::uint64_t kMaxArchiveEntries = 100000;

inline constexpr std::string_view kArchiveTooLarge =
    "The archive unpacks to more than 2 GB, so it wasn't installed.";
inline constexpr std::string_view kArchiveTooManyEntries =
    "The archive holds more than 100000 entries, so it wasn't installed.";

// The sum of the uncompressed sizes the archive's directory declares; an entry whose header
// cannot be read adds nothing.
std::uint64_t declared_unpacked_size(zip* archive);

// kArchiveTooManyEntries or kArchiveTooLarge when the archive breaks a limit; none when it may
// be unpacked.
std::optional<std::string_view> unpack_limit_broken(zip* archive);

// The plain components of an entry name ("." and empty ones dropped), or why it is refused.
Result<std::vector<std::string>, std::string> safe_entry_components(std::string_view name);

// Unpacks every entry into `folder`, which the caller made and nobody else writes into: folders
// (names ending in a separator, or recorded as folders) are created, files written with their
// content. Fails at the first entry that is refused or cannot be read or written; what was
// written so far stays for the caller to remove.
StatusOf<std::string> unpack_archive(zip* archive, const std::filesystem::path& folder);

}  // namespace tovrin::mods
