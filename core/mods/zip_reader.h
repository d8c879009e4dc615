// Reading mod zips with libzip: opening an archive read-only, listing its entry names, finding
// an entry by a forgiving name match, and reading one entry into memory under a byte cap.
//
// Every archive is treated as hostile. An entry is read only when its declared size is within the
// cap, and only when it does not claim to inflate beyond `kMaxInflationRatio` times its compressed
// size (above a small floor): at most `cap` bytes are ever allocated or decompressed, whatever the
// archive declares, and damaged or encrypted entries come back as error texts, never as crashes.
// Entry names are only compared here, never used as file paths.
//
// An open archive belongs to one thread at a time; different archives may be read in parallel.
// Error texts are the operating system's or libzip's, stored as they come; nothing is logged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

struct zip;

namespace tovrin::mods {

// Above this size an entry whose declared size exceeds its compressed size this many times over
// is refused. Deflate cannot go beyond about 1032 to 1, so only an entry crafted with another
// method (bzip2, xz) trips it, while even a manifest padded with blanks is read.
inline constexpr std::uint64_t kMaxInflationRatio = 1100;
inline constexpr std::uint64_t kInflationCheckFloor = 64 * 1024;

// An open, read-only archive; closed (and its file) when destroyed.
class ZipArchive {
public:
    explicit ZipArchive(zip* archive) : archive_(archive) {}
    zip* get() const { return archive_.get(); }

private:
    struct Close {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, Close> archive_;
};

// Opens the file at `path` (links followed) read-only through an 8 KiB read buffer. Fails with
// the system's error text when the file cannot be opened, or with libzip's text when it is not a
// readable zip archive (a named pipe or device is reported as not a zip archive, unread).
Result<ZipArchive, std::string> open_zip_archive(const std::filesystem::path& path);

// The entry names in the archive's own order (its central directory), as UTF-8: names not
// flagged as UTF-8 are read as UTF-8 when valid, else as code page 437.
std::vector<std::string> zip_entry_names(const ZipArchive& archive);

// The comparison form of an entry name: Unicode white space trimmed, "\" turned into "/",
// leading "./" removed again and again, then all leading "/", then lower-cased fully.
std::string normalize_zip_name(std::string_view name);

// The entry whose normalised name equals the normalised `wanted`, the first in archive order;
// failing that, the first entry not ending in "/" whose last "/"-separated segment equals the
// wanted one's. The result is the name as the archive writes it; none for an empty wanted name.
std::optional<std::string> find_zip_entry(const std::vector<std::string>& names,
                                          std::string_view wanted);

// The bytes of the entry named exactly `name`. Fails with "{name} is too large" when its declared
// size is above `cap` (a size equal to the cap is read) or its declared inflation is implausible,
// and with libzip's text when the entry cannot be found, opened (e.g. encrypted), decompressed
// or its checksum does not match.
Result<std::string, std::string> read_zip_entry(const ZipArchive& archive, const std::string& name,
                                                std::uint64_t cap);

}  // namespace tovrin::mods
