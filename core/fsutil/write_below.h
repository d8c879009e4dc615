// Writing below a folder that other programs and the player fill (ModConfig), where no write may
// be led out by a link: write_file_below, and link_below for readers that must see what it would
// refuse.
//
// No state and no locks; blocks on file work (up to 750 ms of rename retries, as
// rename_with_retry). Two writers of one target must be kept apart by their callers.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/core_error.h"
#include "core/result.h"

namespace tovrin {

// What write_file_below says of a link on its way: "is a link; files here are never written
// through links".
inline constexpr std::string_view kLinkNotWrittenThrough =
    "is a link; files here are never written through links";

// The atomic update of the file `relative` below the folder `root`, for folders that other
// programs and the player fill (ModConfig), where a write must never be led out by a link. `root`
// is taken as it is (made with its missing parents when absent); each folder of `relative` below
// it is made when missing and opened without following links, and a link there, or at the file's
// own place, is refused with Io of kind InvalidInput and kLinkNotWrittenThrough at that link.
// The temporary file (atomic_write's name form) is created in the opened folder and renamed onto
// the name there, on rename_with_retry's schedule: a link that appears at the name meanwhile is
// replaced, never followed. Keeps the old file's permission bits, else 0644. `relative` must be
// plain names (no root, "." or ".."), else Io of kind InvalidInput. Other failures are Io at
// root / relative (a folder that cannot be made or opened: at that folder); the temporary file is
// then removed.
Status write_file_below(const std::filesystem::path& root, const std::filesystem::path& relative,
                        std::string_view bytes);

// The first link on the way from `root` to root / relative, that file included (`root` itself
// does not count); none when there is none or the rest of the way does not exist yet. For readers
// that must see what write_file_below would refuse. A failed query counts as the end of the way.
std::optional<std::filesystem::path> link_below(const std::filesystem::path& root,
                                                const std::filesystem::path& relative);

}  // namespace tovrin
