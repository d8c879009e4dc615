// Moving installed mods to the trash, each checked against the search folders first.

#include "core/mods/changes/delete_mods.h"

#include <system_error>

#include <fmt/format.h>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/mods/changes/installed_lookup.h"
#include "core/mods/changes/trash.h"
#include "core/mods/mod_entry.h"

namespace tovrin::mods {

namespace fs = std::filesystem;

namespace {

// "Mods/", "Mods/." and "Mods/.." name the folder itself or its parent, never a mod inside it.
bool has_plain_name(const fs::path& path) {
    // The parent check alone would not do: "Mods/.." has the parent "Mods", which is a search
    // folder, so it would pass.
    const fs::path name = path.filename();
    return !name.empty() && name != "." && name != "..";
}

bool in_search_folder(const fs::path& parent, const std::vector<fs::path>& search_paths, Os os) {
    // Both sides go through the same key function, so differences in separators do not hide a
    // match; the parent's key is computed once for all folders.
    const std::string parent_key = path_comparison_key(parent, os);
    for (const fs::path& folder : search_paths) {
        if (path_comparison_key(folder, os) == parent_key) return true;
    }
    return false;
}

}  // namespace

bool is_installed_mod_path(const fs::path& path, const std::vector<fs::path>& search_paths, Os os) {
    if (!has_plain_name(path)) return false;
    if (!in_search_folder(path.parent_path(), search_paths, os)) return false;
    // With an error code, a failed lookup gives false instead of throwing, so a path that cannot
    // be examined is refused.
    std::error_code error;
    return fs::exists(path, error);
}

Status trash_installed_mod(const fs::path& path, const std::vector<fs::path>& search_paths) {
    // Checked right before the move for each mod, because earlier moves change the disk. A key
    // given twice is found in `installed` both times, but the second time its path is gone and the
    // call fails here.
    if (!is_installed_mod_path(path, search_paths))
        return Err{io_error_at(path, "not an installed mod")};
    return move_to_trash(path);
}

std::string moved_to_trash_message(const InstalledMod& mod) {
    return fmt::format("Moved {} {} to the trash ({})", mod.modId,
                       mod.version ? *mod.version : std::string("?"), mod.sourcePath);
}

StatusOf<std::string> delete_mods(const std::vector<InstalledMod>& installed,
                                  const std::vector<std::string>& keys,
                                  const std::vector<fs::path>& search_paths,
                                  const std::function<void(const std::string&)>& report) {
    // Keys are looked up one at a time, not up front: with keys a, x and x unknown, a is already
    // in the trash when x fails.
    for (const std::string& key : keys) {
        const InstalledMod* mod = find_mod_by_key(installed, key);
        if (mod == nullptr) return Err{std::string(kModNoLongerInstalled)};
        if (auto trashed = trash_installed_mod(mod_source_path(*mod), search_paths); !trashed)
            return Err{display_core_error(trashed.error())};
        // Reported only after the move succeeded, so the lines match what was really moved.
        if (report) report(moved_to_trash_message(*mod));
    }
    return ok_status;
}

}  // namespace tovrin::mods
