#include "core/modlists/configs/config_targets.h"

#include <unordered_set>

#include <fmt/format.h>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/mods/configs/config_paths.h"
#include "core/mods/unicode_case.h"

namespace tovrin::modlists {

namespace {

namespace fs = std::filesystem;

std::string generic_text(const fs::path& path) { return path_text(path.generic_string()); }

Status write_config(const fs::path& root, const fs::path& full_path, std::string_view content) {
    // The final path counts, links followed: atomic_write replaces the end of a file link, and
    // the snapshot before an apply reads the same way, so the two agree on what may change.
    if (!resolves_inside(root, full_path))
        return Err{io_error_at(full_path, std::string(mods::kNotInsideModConfig))};
    const fs::path parent = full_path.parent_path();
    std::error_code error;
    fs::create_directories(parent, error);
    if (error) return Err{path_io_error(parent, error)};
    return atomic_write(full_path, content);
}

}  // namespace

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
    std::unordered_set<std::string> taken;
    for (const ModlistConfig& entry : entries) {
        std::optional<fs::path> cleaned;
        if (entry.relativePath) cleaned = mods::normalize_relative_path(*entry.relativePath);
        const fs::path wanted = cleaned ? *cleaned : fs::path(entry.fileName.value_or(""));
        fs::path target = wanted;
        if (!taken.insert(mods::lower_case_full(generic_text(wanted))).second) {
            const std::string stem = path_text(wanted.stem());
            const std::string extension = path_text(wanted.extension());
            for (unsigned n = 1;; ++n) {
                target = wanted.parent_path() / fmt::format("{}_{}{}", stem, n, extension);
                if (taken.insert(mods::lower_case_full(generic_text(target))).second) break;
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
        auto written = write_config(root, root / targets[i], entries[i].content.value_or(""));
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
        const fs::path full_path = root / targets[i];
        if (!resolves_inside(root, full_path)) continue;
        auto text = read_text_file(full_path);
        if (!text) continue;
        out.push_back(ModlistConfig{entries[i].modId, path_text(targets[i].filename()),
                                    generic_text(targets[i]), std::move(*text)});
    }
    return out;
}

}  // namespace tovrin::modlists
