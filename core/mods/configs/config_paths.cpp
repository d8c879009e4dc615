/*
 * Builds and tests the paths of configuration files. Normalizing works on text alone and yields a
 * relative path; the containment test then resolves that path on disk, because text cannot reveal
 * a symbolic link.
 */
#include "core/mods/configs/config_paths.h"

#include <string>
#include <system_error>

#include "core/fsutil.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::mods {

namespace fs = std::filesystem;

std::optional<fs::path> normalize_relative_path(std::string_view text) {
    std::string slashed(trim_white_space(text));
    for (char& c : slashed) {
        if (c == '\\') c = '/';
    }
    fs::path result;
    std::size_t start = 0;
    // A leading "/" only makes an empty segment, so "/a/./b.json" becomes the relative "a/b.json".
    // Empty text gives one empty segment and ends as none.
    while (start <= slashed.size()) {
        std::size_t end = slashed.find('/', start);
        if (end == std::string::npos) end = slashed.size();
        const std::string_view segment = std::string_view(slashed).substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".") continue;
        if (segment == ".." || segment.find(':') != std::string_view::npos) return std::nullopt;
        result /= sanitize_file_name(segment, "_");
    }
    if (result.empty()) return std::nullopt;
    return result;
}

bool config_kind_of(const fs::path& relative_path) {
    std::string extension = relative_path.extension().string();
    if (extension.empty()) return false;
    // The early return above keeps substr(1), which drops the dot, from throwing on an empty
    // extension.
    extension = ascii_lowercase(std::string_view(extension).substr(1));
    return extension == "yaml" || extension == "yml";
}

fs::path mod_config_folder(const fs::path& data_folder) { return data_folder / kModConfigFolder; }

namespace {

// Compares whole components, so "/d/ModConfig2" does not count as lying under "/d/ModConfig", as a
// plain string prefix would.
bool starts_with_components(const fs::path& path, const fs::path& prefix) {
    auto it = path.begin();
    for (const fs::path& part : prefix) {
        if (part.empty()) continue;  // a trailing separator
        if (it == path.end() || *it != part) return false;
        ++it;
    }
    return true;
}

}  // namespace

bool stays_inside_mod_config(const fs::path& data_folder, const fs::path& normalized) {
    std::error_code error;
    const fs::path root = fs::canonical(mod_config_folder(data_folder), error);
    if (error) return true;
    // Resolves the part that exists and only normalizes the rest, so a file not yet created can be
    // tested too.
    const fs::path target = fs::weakly_canonical(root / normalized, error);
    return error || starts_with_components(target, root);
}

fs::path config_undo_folder(const fs::path& manager_folder) {
    return manager_folder / "Temp Cache" / "Config Backups";
}

}  // namespace tovrin::mods
