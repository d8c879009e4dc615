// An archive opened read-only with libzip for installing: the file is opened without blocking (a
// named pipe or device is refused unread) and handed to libzip, which closes it with the archive.
// An open archive belongs to one thread. Errors are texts: the system's for the file, libzip's
// for the archive.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/core_error.h"
#include "core/result.h"

struct zip;

namespace tovrin::mods {

struct ZipClose {
    void operator()(zip* archive) const;
};
using ZipHandle = std::unique_ptr<zip, ZipClose>;

struct ZipOpenError {
    // True when the file itself could not be opened (`source` is the system's error); false when
    // it opened but is not a readable zip archive (`source` holds libzip's text).
    bool file_unreadable = false;
    IoSource source;
};

// Opens the archive at `path` (links followed). `check_consistency` asks libzip to compare the
// local headers with the central directory and refuse an archive where they disagree.
Result<ZipHandle, ZipOpenError> open_zip_for_install(const std::filesystem::path& path,
                                                     bool check_consistency);

}  // namespace tovrin::mods
