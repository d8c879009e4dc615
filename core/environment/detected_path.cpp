/*
 * Builds a DetectedPath whose `exists` is false for an empty path and whenever the file system
 * query reports an error.
 */
#include "core/environment/detected_path.h"

#include <system_error>

#include "core/core_error.h"

namespace tovrin {

DetectedPath make_detected_path(const std::filesystem::path& path, PathSource source) {
    std::error_code error;
    const bool exists = !path.empty() && std::filesystem::exists(path, error) && !error;
    return DetectedPath{path_text(path), source, exists};
}

}  // namespace tovrin
