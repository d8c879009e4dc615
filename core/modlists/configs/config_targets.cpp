/*
 * Gives each config entry of a modlist a path under ModConfig, then either writes the contents
 * there or reads the texts they would replace. Both file functions take their paths from
 * config_target_paths, so given the same entries in the same order they look at the same files.
 * The order matters, because it decides which of two clashing entries gets a number. Nothing is
 * remembered between calls.
 */
#include "core/modlists/configs/config_targets.h"

#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/fsutil/write_below.h"
#include "core/mods/configs/config_paths.h"
#include "core/mods/unicode_case.h"

namespace tovrin::modlists {

namespace {

namespace fs = std::filesystem;

// Uses forward slashes on each platform, so keys, reports and stored relative paths have one form.
std::string generic_text(const fs::path& path) { return path_text(path.generic_string()); }

}  // namespace

// Compares whole path components, not text, so "/data/ModConfig2" is not inside "/data/ModConfig".
// The root itself counts as inside, and a path that can't be resolved counts as outside.
bool resolves_inside(const fs::path& root, const fs::path& path) {
    std::error_code error;
    const fs::path resolved_root = fs::weakly_canonical(root, error);
    if (error) return false;
    const fs::path resolved = fs::weakly_canonical(path, error);
    if (error) return false;
    auto root_it = resolved_root.begin();
    auto path_it = resolved.begin();
    for (; root_it != resolved_root.end(); ++root_it, ++path_it) {
        if (root_it->empty()) continue;
        if (path_it == resolved.end() || *path_it != *root_it) return false;
    }
    return true;
}

std::vector<fs::path> config_target_paths(const std::vector<ModlistConfig>& entries) {
    std::vector<fs::path> targets;
    targets.reserve(entries.size());
    std::unordered_set<std::string> taken;
    // Per wanted path, the first number not tried yet: every smaller one was found taken, and
    // the set only grows, so the search for a path wanted many times goes on from there.
    std::unordered_map<std::string, unsigned> next_number;
    for (const ModlistConfig& entry : entries) {
        std::optional<fs::path> cleaned;
        if (entry.relativePath) cleaned = mods::normalize_relative_path(*entry.relativePath);
        const fs::path wanted = cleaned ? *cleaned : fs::path(entry.fileName.value_or(""));
        fs::path target = wanted;
        // Lower-cased so that "A.json" and "a.json" count as a clash; on a file system that
        // ignores case the second would overwrite the first.
        std::string key = mods::lower_case_full(generic_text(wanted));
        if (!taken.insert(key).second) {
            const std::string stem = path_text(wanted.stem());
            const std::string extension = path_text(wanted.extension());
            // n refers to the counter in the map, so it outlives this entry. Three entries wanting
            // "x/a.json" get "x/a.json", "x/a_1.json" and "x/a_2.json", the third starting its
            // search at 2.
            for (unsigned& n = next_number.try_emplace(std::move(key), 1).first->second;; ++n) {
                target = wanted.parent_path() / fmt::format("{}_{}{}", stem, n, extension);
                if (taken.insert(mods::lower_case_full(generic_text(target))).second) {
                    // break skips the loop's own increment, so the number just used is stepped
                    // over here.
                    ++n;
                    break;
                }
            }
        }
        targets.push_back(std::move(target));
    }
    return targets;
}

ConfigWriteReport write_modlist_configs(const fs::path& data_folder,
                                        const std::vector<ModlistConfig>& entries) {
    const fs::path root = mods::mod_config_folder(data_folder);
    const auto targets = config_target_paths(entries);
    ConfigWriteReport report;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // targets and entries share their index. An entry without content writes an empty file.
        auto written = write_file_below(root, targets[i], entries[i].content.value_or(""));
        if (written) {
            ++report.written;
        } else {
            report.failures.push_back(fmt::format("{}: {}", generic_text(targets[i]),
                                                  display_core_error(written.error())));
        }
    }
    return report;
}

std::vector<ModlistConfig> snapshot_configs_to_overwrite(
    const fs::path& data_folder, const std::vector<ModlistConfig>& entries) {
    const fs::path root = mods::mod_config_folder(data_folder);
    const auto targets = config_target_paths(entries);
    std::vector<ModlistConfig> out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // What the write would refuse is not read either.
        if (link_below(root, targets[i])) continue;
        auto text = read_text_file(root / targets[i]);
        // A target that doesn't exist yet is passed over here too, so the snapshot holds old texts
        // only and no record of files the write will create.
        if (!text) continue;
        // Stores the path actually used, so an entry moved to "a_1.json" is kept under that name
        // and not under the one it first wanted.
        out.push_back(ModlistConfig{entries[i].modId, path_text(targets[i].filename()),
                                    generic_text(targets[i]), std::move(*text)});
    }
    return out;
}

}  // namespace tovrin::modlists
