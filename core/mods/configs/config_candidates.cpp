// The walk of ModConfig and the guess of each file's mod.

#include "core/mods/configs/config_candidates.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "core/fsutil.h"
#include "core/json/json.h"
#include "core/mods/configs/config_paths.h"
#include "core/mods/unicode_case.h"
#include "core/platform/os.h"
#include "core/text/ascii.h"
#include "core/text/utf8.h"

namespace tovrin::mods {

namespace fs = std::filesystem;

namespace {

// ModConfig itself is level 0 and folders are entered up to level 2: "a/b/c.json" is found,
// "a/b/c/d.json" is not.
constexpr int kDeepestFolderLevel = 2;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool has_config_extension(const fs::path& name) {
    const std::string text = name.filename().string();
    // Searches the name by hand, so a file called just ".json" counts; `fs::path::extension` would
    // give it no extension.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = ascii_lowercase(std::string_view(text).substr(dot + 1));
    return extension == "json" || extension == "yaml" || extension == "yml";
}

// Both members are set together or both stay unset, which means no mod was recognised.
struct MatchedMod {
    std::optional<std::string> id;
    std::optional<std::string> name;
};

std::optional<MatchedMod> legacy_match(const fs::path& file,
                                       const std::vector<InstalledMod>& installed,
                                       const std::vector<LegacyConfigPath>& legacy) {
    const std::string key = path_comparison_key(file, current_os());
    for (const LegacyConfigPath& record : legacy) {
        if (path_comparison_key(record.path, current_os()) != key) continue;
        for (const InstalledMod& mod : installed) {
            // Id and name are taken from the installed mod, not from the record, whose id was
            // lowercased when it was read.
            if (equals_ignoring_ascii_case(mod.modId, record.modId))
                return MatchedMod{mod.modId, mod.name};
        }
        return std::nullopt;  // only the first record naming the file counts
    }
    return std::nullopt;
}

// Either key may be the start of the other. "carryonconfig" matches the mod key "carryon"; the
// other way round the file key needs at least four bytes, so "carr" matches "carryon" but "car"
// does not. An empty `mod_key` would match every file, so the caller filters short ones out.
bool keys_match(const std::string& mod_key, const std::string& file_key) {
    if (file_key.empty()) return false;
    if (file_key.compare(0, mod_key.size(), mod_key) == 0) return true;
    return file_key.size() > 3 && mod_key.compare(0, file_key.size(), file_key) == 0;
}

MatchedMod name_match(const std::string& relative, const std::vector<InstalledMod>& installed) {
    // Two keys can speak for a file: its stem and, when it lies in a folder, the topmost folder.
    // "CarryOn/settings.json" gives "settings" and "carryon".
    std::vector<std::string> file_keys{keep_alphanumeric(fs::path(relative).stem().string())};
    if (const std::size_t separator = relative.find_first_of("/\\"); separator != std::string::npos)
        file_keys.push_back(keep_alphanumeric(relative.substr(0, separator)));

    MatchedMod best;
    std::size_t best_score = 0;
    for (const InstalledMod& mod : installed) {
        for (const std::string* text : {&mod.modId, &mod.name}) {
            const std::string mod_key = keep_alphanumeric(*text);
            // The longest matching key wins, and a tie stays with the earlier mod. For
            // "farmlifeconfig", the key "farm" scores 4 and "farmlife" then replaces it with 8; in
            // the opposite order "farm" is skipped without a comparison. Keys under three bytes
            // are never tried.
            if (mod_key.size() <= 2 || mod_key.size() <= best_score) continue;
            const bool matches = std::any_of(
                file_keys.begin(), file_keys.end(),
                [&](const std::string& file_key) { return keys_match(mod_key, file_key); });
            if (!matches) continue;
            best = MatchedMod{mod.modId, mod.name};
            best_score = mod_key.size();
        }
    }
    return best;
}

ConfigCandidate make_candidate(const fs::path& file, std::string relative, double size,
                               const std::vector<InstalledMod>& installed,
                               const std::vector<LegacyConfigPath>& legacy) {
    MatchedMod mod;
    // A record comes first, but one that names a mod no longer installed yields nothing, and the
    // guess by name takes over.
    if (auto by_record = legacy_match(file, installed, legacy))
        mod = std::move(*by_record);
    else
        mod = name_match(relative, installed);
    // `relative` is moved only here, after `name_match` has read it.
    return ConfigCandidate{std::move(relative), std::move(mod.id), std::move(mod.name), size};
}

// The reader opens a candidate by its relative path, normalized, and refuses a link that leads
// out of ModConfig; a file it would not open under that name is not offered.
bool opens_as_listed(const fs::path& data_folder, const std::string& relative, bool is_link) {
    if (!is_valid_utf8(relative)) return false;  // the page can only send it back changed
    const auto normalized = normalize_relative_path(relative);
    // The name has to survive normalization unchanged; otherwise the path sent back later would
    // differ from the one listed.
    if (!normalized || normalized->generic_string() != relative) return false;
    return !is_link || stays_inside_mod_config(data_folder, *normalized);
}

}  // namespace

std::string keep_alphanumeric(std::string_view text) {
    // Made valid first, so that the loop decodes whole code points. "Carry-On 2" becomes
    // "carryon2".
    const std::string valid = valid_utf8(text);
    std::string key;
    for (std::size_t pos = 0; pos < valid.size();) {
        const char32_t cp = next_code_point(valid, pos);
        if (is_alphabetic(cp) || is_numeric(cp)) append_lower_case(cp, key);
    }
    return key;
}

std::vector<LegacyConfigPath> read_legacy_config_paths(const fs::path& folder) {
    auto text = read_text_file(folder / kLegacyConfigPathsFile);
    // A missing file, broken JSON or a document that is not an object gives no records, and
    // matching then rests on names alone.
    if (!text) return {};
    std::string_view body = *text;
    // A loop, so that repeated marks are removed as well.
    while (body.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        body.remove_prefix(kByteOrderMark.size());
    auto document = json::parse_json(body);
    if (!document || !document->is_object()) return {};

    std::vector<LegacyConfigPath> records;
    for (const auto& [key, value] : document->items()) {
        if (!value.is_object()) continue;
        const auto directory = value.find("directoryPath");
        const auto file_name = value.find("fileName");
        if (directory == value.end() || file_name == value.end() || !directory->is_string() ||
            !file_name->is_string())
            continue;
        // The object's key is the mod id. The path serves only for comparison in `legacy_match`
        // and is never opened.
        records.push_back(LegacyConfigPath{
            ascii_lowercase(key),
            fs::path(directory->get<std::string>()) / file_name->get<std::string>()});
    }
    return records;
}

std::vector<ConfigCandidate> list_config_candidates(const fs::path& data_folder,
                                                    const std::vector<InstalledMod>& installed,
                                                    const std::vector<LegacyConfigPath>& legacy) {
    const fs::path root = mod_config_folder(data_folder);
    std::vector<ConfigCandidate> candidates;
    // A stack of folders still to read with their levels. The visiting order does not matter to
    // the caller because the result is sorted at the end.
    std::vector<std::pair<fs::path, int>> folders{{root, 0}};
    while (!folders.empty()) {
        // Moved out before the pop, since adding subfolders below may reallocate the vector.
        auto [folder, depth] = std::move(folders.back());
        folders.pop_back();
        std::error_code error;
        fs::directory_iterator listing(folder, error);
        for (; !error && listing != fs::directory_iterator(); listing.increment(error)) {
            const fs::directory_entry& entry = *listing;
            std::error_code entry_error;
            // The status of the entry itself, not of a link's target: a linked folder is not a
            // directory here, so the walk never enters it and cannot loop.
            const fs::file_status status = entry.symlink_status(entry_error);
            if (entry_error) continue;
            if (fs::is_directory(status)) {
                if (depth < kDeepestFolderLevel) folders.emplace_back(entry.path(), depth + 1);
                continue;
            }
            if (!has_config_extension(entry.path())) continue;
            // Follows links, so a dangling one fails here and is left out.
            const auto size = entry.file_size(entry_error);
            if (entry_error) continue;
            std::string relative = entry.path().lexically_relative(root).generic_string();
            if (!opens_as_listed(data_folder, relative, fs::is_symlink(status))) continue;
            candidates.push_back(make_candidate(entry.path(), std::move(relative),
                                                static_cast<double>(size), installed, legacy));
        }
    }
    // Stable, so names that differ only in letter case keep the order in which they were found.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const ConfigCandidate& a, const ConfigCandidate& b) {
                         return lower_case_full(a.relativePath) < lower_case_full(b.relativePath);
                     });
    return candidates;
}

std::vector<ConfigCandidate> list_mod_configs(const fs::path& data_folder,
                                              const fs::path& manager_folder,
                                              const std::vector<InstalledMod>& installed) {
    return list_config_candidates(data_folder, installed, read_legacy_config_paths(manager_folder));
}

}  // namespace tovrin::mods
