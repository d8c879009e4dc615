// The search path list and the candidate entries of its folders.

#include "core/mods/search_paths.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include <dirent.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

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
    std::string key;  // path_compare_key
};

// The names the folder lists, "." and ".." left out, in listing order; none when it cannot be
// listed. A read error ends the listing.
std::vector<std::string> entry_names(const fs::path& folder) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(listing);
    return names;
}

// The folder's entries in listing order, with the order to take them in: by sort name, equal
// names in listing order.
struct SortedEntries {
    std::vector<ListedEntry> entries;
    std::vector<std::uint32_t> order;
};

SortedEntries sorted_entries(const fs::path& folder) {
    const std::vector<std::string> names = entry_names(folder);
    SortedEntries sorted{std::vector<ListedEntry>(names.size()),
                         std::vector<std::uint32_t>(names.size())};
    std::vector<ListedEntry>& entries = sorted.entries;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, names.size()),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i) {
                              ListedEntry& entry = entries[i];
                              entry.path = folder / names[i];
                              entry.sort_name = lowered_file_name(entry.path);
                              entry.key = path_compare_key(entry.path);
                              sorted.order[i] = static_cast<std::uint32_t>(i);
                          }
                      });
    // std::string compares as unsigned bytes, which is UTF-8 code point order. Positions are
    // sorted rather than the entries, so that no string moves.
    tbb::parallel_sort(
        sorted.order.begin(), sorted.order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const int names_compared = entries[a].sort_name.compare(entries[b].sort_name);
            return names_compared != 0 ? names_compared < 0 : a < b;
        });
    return sorted;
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
        SortedEntries sorted = sorted_entries(folder);
        taken.reserve(taken.size() + sorted.entries.size());
        candidates.reserve(candidates.size() + sorted.entries.size());
        for (const std::uint32_t position : sorted.order) {
            ListedEntry& entry = sorted.entries[position];
            if (!taken.insert(std::move(entry.key)).second) continue;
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
