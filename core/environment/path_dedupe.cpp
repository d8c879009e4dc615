/*
 * Drops repeated paths by comparing the keys of path_comparison_key, with one linear search per
 * path, so the cost grows quadratically with the list.
 */
#include "core/environment/path_dedupe.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/fsutil.h"

namespace tovrin {

std::vector<std::filesystem::path> dedupe_paths(const std::vector<std::filesystem::path>& paths,
                                                Os os) {
    std::vector<std::filesystem::path> kept;
    std::vector<std::string> keys;
    for (const auto& path : paths) {
        std::string key = path_comparison_key(path, os);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(std::move(key));
        // The path goes in as given; its key serves only for comparison.
        kept.push_back(path);
    }
    return kept;
}

}  // namespace tovrin
