// Lists of candidate folders without repeats. Two paths are the same here when they are equal
// component by component: repeated separators, a trailing separator and "." components do not
// matter; on Windows "\" and "/" are one separator and a drive letter ignores letter case. Every
// other component is compared exactly, letter case included, so on Linux "Mods" and "mods" are two
// folders. The disk is never asked. Pure functions; any thread.
#pragma once

#include <filesystem>
#include <vector>

#include "core/platform/os.h"

namespace tovrin {

// `paths` without every path that is the same as an earlier one; the first spelling stays.
std::vector<std::filesystem::path> dedupe_paths(const std::vector<std::filesystem::path>& paths,
                                                Os os);

}  // namespace tovrin
