/*
 * Turns paths into list text, reads the present state of a config file, picks out backup files and
 * cleans up text lists. The functions keep no state and report failure by leaving things out: an
 * empty optional or a shorter list, not an error value.
 */
#include "core/modlists/store/shared_files.h"

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/modlists/configs/config_targets.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/mods/configs/config_paths.h"
#include "core/text/white_space.h"

namespace tovrin::modlists {

namespace fs = std::filesystem;

std::string relative_path_text(const fs::path& path) {
    std::string out;
    for (const fs::path& part : path) {
        // A trailing separator yields an empty last part; skipping it makes "a/b/" come out as
        // "a/b".
        if (part.empty()) continue;
        // No separator follows the root: "/a/b" grows as "\", "\a", "\a/b".
        if (!out.empty() && out != "\\") out += '/';
        out += part == "/" ? std::string("\\") : path_text(part);
    }
    return out;
}

std::optional<ModlistConfig> current_config_entry(const fs::path& mod_config_folder,
                                                  const ModlistConfig& entry) {
    if (!entry.relativePath) return std::nullopt;
    const auto relative = mods::normalize_relative_path(*entry.relativePath);
    if (!relative) return std::nullopt;
    const fs::path full_path = mod_config_folder / *relative;
    // Checked before the read, because a normalized path can still lead outside through a link.
    if (!resolves_inside(mod_config_folder, full_path)) return std::nullopt;
    auto text = read_text_file(full_path);
    if (!text) return std::nullopt;
    std::optional<std::string> file_name;
    if (relative->has_filename()) file_name = path_text(relative->filename());
    // Name and path come from the normalized path, not from the texts in `entry`.
    return ModlistConfig{entry.modId, file_name, relative_path_text(*relative), std::move(*text)};
}

std::vector<fs::path> prunable_backup_files(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    // A folder that cannot be opened gives an empty result; an error midway ends the loop and
    // keeps what was found.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        if (path.extension().native() != ".json") continue;
        const std::string stem = path_text(path.stem());
        if (stem.ends_with("_AppStarted") || stem.find("-- AppStarted") != std::string::npos)
            continue;
        out.push_back(path);
    }
    return out;
}

std::vector<std::string> trimmed_non_empty(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const std::string& text : texts) {
        const std::string_view trimmed = trim_white_space(text);
        if (!trimmed.empty()) out.emplace_back(trimmed);
    }
    return out;
}

}  // namespace tovrin::modlists
