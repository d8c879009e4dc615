#include "app/commands/mods/mods_cache_refresh.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "app/logging/log.h"
#include "app/state/environment_cache.h"
#include "core/clientsettings/client_settings.h"
#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/mods/background_release.h"
#include "core/mods/changes/installed_lookup.h"
#include "core/mods/install/leftover_cleanup.h"
#include "core/mods/scan.h"

namespace tovrin::app {

namespace fs = std::filesystem;

namespace {

// The path's components that name something: empty components (a trailing separator) and "."
// are left out, so "a//b/./" and "a/b" have the same components.
std::vector<fs::path> named_components(const fs::path& path) {
    std::vector<fs::path> parts;
    for (const fs::path& part : path) {
        if (part.empty() || part == ".") continue;
        parts.push_back(part);
    }
    return parts;
}

bool is_inside(const fs::path& folder, const fs::path& ancestor) {
    const auto folder_parts = named_components(folder);
    const auto ancestor_parts = named_components(ancestor);
    if (ancestor_parts.size() > folder_parts.size()) return false;
    for (std::size_t i = 0; i < ancestor_parts.size(); ++i) {
        if (folder_parts[i] != ancestor_parts[i]) return false;
    }
    return true;
}

// The first scan of the process cleans up leftovers; when it changed anything, the mods are
// scanned again so the list shows the folders as they now are.
void clean_up_leftovers_once(AppState& state, const ClientSettings& settings,
                             const std::optional<fs::path>& game_folder, mods::ModScan& scan) {
    if (state.extract_cleanup_done.exchange(true)) return;
    // A process killed while it wrote clientsettings.json leaves its temporary file behind.
    const std::vector<std::string> written = {std::string(kClientSettingsFileName),
                                              std::string(kClientSettingsBackupName)};
    for (const fs::path& removed : remove_leftover_temporaries(settings.data_folder, written))
        log::warn(state_target, "Removed the leftover {}", path_text(removed));
    const auto messages =
        mods::clean_interrupted_installs(folders_to_clean(scan.search_paths, game_folder));
    if (messages.empty()) return;
    for (const std::string& message : messages) log::warn(state_target, "{}", message);
    scan = mods::scan_installed_mods(settings, game_folder);
}

// The scan's icons as the icon store holds them: the same bytes, shared, not copied, and the
// same keys, moved. Both maps keep the same order, so every insertion lands at the end.
std::map<std::string, SharedIconBytes> shared_icons(mods::IconStore icons) {
    std::map<std::string, SharedIconBytes> shared;
    while (!icons.empty()) {
        auto node = icons.extract(icons.begin());
        shared.emplace_hint(shared.end(), std::move(node.key()), node.mapped().shared());
    }
    return shared;
}

// What a listing reply says beside its records: the data folder, and whether clientsettings.json
// was found (false also when it cannot be read).
struct ListingFolder {
    std::string data_dir;
    bool client_settings_found = false;
};

Result<ListingFolder, std::string> listing_folder(AppState& state) {
    auto folder = data_folder(state);
    if (!folder) return Err{std::move(folder).error()};
    const auto settings = read_client_settings(folder->data_dir);
    return ListingFolder{path_text(folder->data_dir), settings.ok() && settings->found};
}

std::vector<std::string> search_path_texts(const ModsCache& cache) {
    std::vector<std::string> texts;
    texts.reserve(cache.search_paths.size());
    for (const fs::path& path : cache.search_paths) texts.push_back(path_text(path));
    return texts;
}

}  // namespace

std::vector<fs::path> folders_to_clean(const std::vector<fs::path>& search_paths,
                                       const std::optional<fs::path>& game_folder) {
    std::vector<fs::path> folders;
    for (const fs::path& folder : search_paths) {
        if (game_folder && is_inside(folder, *game_folder)) continue;
        folders.push_back(folder);
    }
    return folders;
}

Result<std::vector<fs::path>, std::string> refresh_mods_cache(AppState& state) {
    const std::lock_guard refreshing(state.refresh_lock);
    auto folder = data_folder(state);
    if (!folder) return Err{std::move(folder).error()};
    auto settings = read_client_settings(folder->data_dir);
    if (!settings) return Err{error_message(settings.error())};

    mods::ModScan scan = mods::scan_installed_mods(*settings, folder->game_dir);
    clean_up_leftovers_once(state, *settings, folder->game_dir, scan);

    auto icons = shared_icons(std::move(scan.icons));
    auto texts = std::make_shared<const mods::RecordTexts>(std::move(scan.record_texts));
    std::vector<fs::path> search_paths = scan.search_paths;
    state.mods_cache.write([&](ModsCache& cache) {
        cache.mods.swap(scan.mods);
        cache.icons.swap(icons);
        cache.search_paths.swap(scan.search_paths);
        std::swap(cache.record_texts, texts);
        cache.scanned = true;
    });
    // The previous records, icons and texts are released outside the lock; an icon or a listing
    // still being sent stays alive through its shared ownership.
    mods::release_in_background(std::move(scan.mods), std::move(icons), std::move(texts));
    return search_paths;
}

Result<mods::ModList, std::string> cached_mod_list(AppState& state) {
    auto folder = listing_folder(state);
    if (!folder) return Err{std::move(folder).error()};
    return state.mods_cache.read([&](const ModsCache& cache) {
        return mods::ModList{mods::copy_mod_records(cache.mods), search_path_texts(cache),
                             folder->data_dir, folder->client_settings_found};
    });
}

Result<mods::ModListText, std::string> cached_mod_list_text(AppState& state) {
    auto folder = listing_folder(state);
    if (!folder) return Err{std::move(folder).error()};
    return state.mods_cache.read([&](const ModsCache& cache) {
        const bool written = cache.record_texts && cache.record_texts->size() == cache.mods.size();
        auto records =
            written
                ? cache.record_texts
                : std::make_shared<const mods::RecordTexts>(mods::write_record_texts(cache.mods));
        return mods::ModListText{std::move(records), search_path_texts(cache), folder->data_dir,
                                 folder->client_settings_found};
    });
}

Result<mods::InstalledMod, std::string> find_installed_mod(const AppState& state,
                                                           std::string_view key) {
    auto found =
        state.mods_cache.read([&](const ModsCache& cache) -> std::optional<mods::InstalledMod> {
            const mods::InstalledMod* mod = mods::find_mod_by_key(cache.mods, key);
            if (mod == nullptr) return std::nullopt;
            return mods::clone_scanned_mod(*mod);
        });
    if (!found) return Err{std::string(mods::kModNoLongerInstalled)};
    return std::move(*found);
}

Result<mods::ModList, std::string> list_mods_blocking(AppState& state) {
    if (auto refreshed = refresh_mods_cache(state); !refreshed)
        return Err{std::move(refreshed).error()};
    return cached_mod_list(state);
}

Result<mods::ModListText, std::string> list_mods_text_blocking(AppState& state) {
    if (auto refreshed = refresh_mods_cache(state); !refreshed)
        return Err{std::move(refreshed).error()};
    return cached_mod_list_text(state);
}

}  // namespace tovrin::app
