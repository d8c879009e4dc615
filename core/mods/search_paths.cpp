// The search path list and the candidate entries of its folders.

#include "core/mods/search_paths.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "core/core_error.h"
#include "core/mods/unicode_case.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::mods {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kGameModsEnding = "/vintagestory/mods";
constexpr std::array<std::string_view, 3> kBuiltinModFilePrefixes = {
    "vssurvivalmod", "vsessentials", "vscreativemod"};

std::string lowered_file_name(const fs::path& path) {
    return lower_case_full(valid_utf8(path.filename().native()));
}

// The `modPaths` entries, or the game's own default when the list has none at all.
std::vector<std::string> mod_path_entries(const ClientSettings& settings) {
    if (!settings.mod_paths.empty()) return settings.mod_paths;
    return {"Mods", path_text(settings.data_folder / "Mods")};
}

std::vector<fs::path> candidate_folders(const ClientSettings& settings,
                                        const std::optional<fs::path>& game_folder) {
    const fs::path& data = settings.data_folder;
    std::vector<fs::path> folders = {data / "Mods", data / "ModsByServer"};
    for (const std::string& raw : mod_path_entries(settings)) {
        const std::string_view entry = trim_white_space(raw);
        if (entry.empty()) continue;
        const fs::path path{std::string(entry)};
        if (path.is_absolute()) {
            folders.push_back(path);
            continue;
        }
        folders.push_back(data / path);
        if (game_folder) folders.push_back(*game_folder / path);
    }
    for (auto& logged : read_game_log_mod_paths(data)) folders.push_back(std::move(logged));
    return folders;
}

// A standard installation's own Mods folder, recognised by its path and its built-in mods even
// when the game folder is unknown. A folder that cannot be listed is not recognised.
bool is_builtin_mods_folder(const fs::path& folder) {
    std::string text = path_text(folder);
    std::replace(text.begin(), text.end(), '\\', '/');
    while (!text.empty() && text.back() == '/') text.pop_back();
    if (!lower_case_full(text).ends_with(kGameModsEnding)) return false;
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    if (error) return false;
    while (auto entry = next_dir_entry_path(listing)) {
        if (holds_builtin_mod_files(*entry)) return true;
    }
    return false;
}

struct ListedEntry {
    fs::path path;
    std::string sort_name;
};

std::vector<ListedEntry> sorted_entries(const fs::path& folder) {
    std::vector<ListedEntry> entries;
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    if (error) return entries;
    while (auto entry = next_dir_entry_path(listing)) {
        std::string sort_name = lowered_file_name(*entry);
        entries.push_back(ListedEntry{std::move(*entry), std::move(sort_name)});
    }
    // std::string compares as unsigned bytes, which is UTF-8 code point order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.sort_name < b.sort_name; });
    return entries;
}

}  // namespace

std::vector<fs::path> build_mod_search_paths(const ClientSettings& settings,
                                             const std::optional<fs::path>& game_folder) {
    std::optional<std::string> game_mods_key;
    if (game_folder)
        game_mods_key = path_compare_key(normalize_path_lexically(*game_folder / "Mods"));

    std::vector<fs::path> kept;
    std::unordered_set<std::string> kept_keys;
    for (const fs::path& candidate : candidate_folders(settings, game_folder)) {
        fs::path folder = normalize_path_lexically(candidate);
        std::string key = path_compare_key(folder);
        if (game_mods_key && key == *game_mods_key) continue;
        if (kept_keys.count(key) != 0) continue;
        if (is_builtin_mods_folder(folder)) continue;
        kept_keys.insert(std::move(key));
        kept.push_back(std::move(folder));
    }
    return kept;
}

std::vector<fs::path> list_candidate_entries(const std::vector<fs::path>& search_paths) {
    std::vector<fs::path> candidates;
    std::unordered_set<std::string> taken;
    for (const fs::path& folder : search_paths) {
        for (ListedEntry& entry : sorted_entries(folder)) {
            if (!taken.insert(path_compare_key(entry.path)).second) continue;
            candidates.push_back(std::move(entry.path));
        }
    }
    return candidates;
}

bool holds_builtin_mod_files(const fs::path& entry) {
    const std::string name = lowered_file_name(entry);
    return std::any_of(kBuiltinModFilePrefixes.begin(), kBuiltinModFilePrefixes.end(),
                       [&](std::string_view prefix) { return name.starts_with(prefix); });
}

std::optional<fs::path> next_dir_entry_path(fs::directory_iterator& listing) {
    if (listing == fs::directory_iterator()) return std::nullopt;
    fs::path path = listing->path();
    std::error_code error;
    listing.increment(error);
    if (error) listing = fs::directory_iterator();
    return path;
}

}  // namespace tovrin::mods
