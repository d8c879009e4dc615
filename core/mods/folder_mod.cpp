// Folder mods: the manifest and the icon read from the folder on every scan, and the file lookup
// that ignores ASCII case.

#include <system_error>

#include <fmt/format.h>

#include "core/mods/manifest.h"
#include "core/mods/mod_readers.h"
#include "core/mods/unicode_case.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::mods {

namespace {

namespace fs = std::filesystem;

// The same text as the file helpers give for a file that is not UTF-8.
constexpr std::string_view kNotUtf8 = "the file is not valid UTF-8 text";

bool is_existing_file(const fs::path& path) {
    const auto metadata = read_entry_metadata(path);
    return metadata && metadata->is_regular_file;
}

bool is_drive_prefix(std::string_view component) {
    return component.size() == 2 && component[1] == ':' &&
           ((component[0] >= 'a' && component[0] <= 'z') ||
            (component[0] >= 'A' && component[0] <= 'Z'));
}

// The manifest's icon path inside the folder, built from plain names only: a root, a drive, a
// parent step or anything else that could leave the folder abandons it.
std::optional<fs::path> icon_path_inside(const fs::path& folder, std::string_view icon_path) {
    const std::string_view text = trim_white_space(icon_path);
    if (!text.empty() && (text.front() == '/' || text.front() == '\\')) return std::nullopt;
    fs::path built = folder;
    bool first = true;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find_first_of("/\\", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view component = text.substr(pos, end - pos);
        pos = end + 1;
        if (first && is_drive_prefix(component)) return std::nullopt;
        first = false;
        if (component.empty() || component == ".") continue;
        if (component == "..") return std::nullopt;
        built /= std::string(component);
    }
    if (!is_existing_file(built)) return std::nullopt;
    return built;
}

std::optional<IconBytes> read_folder_icon(const fs::path& folder, const ModManifest& manifest) {
    std::optional<fs::path> file;
    if (manifest.iconPath) file = icon_path_inside(folder, *manifest.iconPath);
    if (!file) file = find_child_ignore_case(folder, kDefaultIconFileName);
    if (!file) return std::nullopt;
    const auto metadata = read_entry_metadata(*file);
    if (!metadata || metadata->size > kMaxIconBytes) return std::nullopt;
    auto bytes = read_file_capped(*file, kMaxIconBytes);
    if (!bytes.ok()) return std::nullopt;
    return IconBytes(bytes->begin(), bytes->end());
}

// The manifest's text, or the message the mod is marked with.
Result<std::string, std::string> read_folder_manifest(const fs::path& file) {
    // Capped like a zipped manifest, so that a huge or endless file cannot exhaust memory.
    auto text = read_file_capped(file, kMaxManifestBytes);
    if (!text.ok()) {
        if (text.error().too_large)
            return Err{fmt::format("{} is too large", valid_utf8(file.filename().native()))};
        return Err{text.error().text};
    }
    if (!is_valid_utf8(*text)) return Err{std::string(kNotUtf8)};
    return std::move(text).value();
}

}  // namespace

std::optional<fs::path> find_child_ignore_case(const fs::path& folder, std::string_view file_name) {
    fs::path exact = folder / std::string(file_name);
    if (is_existing_file(exact)) return exact;

    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return std::nullopt;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) return std::nullopt;
        const std::string name = valid_utf8(it->path().filename().native());
        if (equals_ignoring_ascii_case(name, file_name) && is_existing_file(it->path()))
            return it->path();
    }
    return std::nullopt;
}

namespace detail {

std::optional<ScannedMod> read_folder_mod(const fs::path& path, std::string_view folder_name,
                                          const EntryMetadata& metadata) {
    const auto manifest_file = find_child_ignore_case(path, kManifestFileName);
    if (!manifest_file) return std::nullopt;

    InstalledMod mod = new_mod_record(path, folder_name, ModSourceKind::Folder, metadata);
    auto text = read_folder_manifest(*manifest_file);
    if (!text.ok())
        return ScannedMod{mark_mod_unreadable(std::move(mod), folder_name, std::move(text).error()),
                          std::nullopt};
    auto manifest = parse_modinfo(*text, folder_name);
    if (!manifest.ok())
        return ScannedMod{
            mark_mod_unreadable(std::move(mod), folder_name, std::move(manifest).error()),
            std::nullopt};

    auto icon = read_folder_icon(path, *manifest);
    return ScannedMod{apply_manifest(std::move(mod), *manifest), std::move(icon)};
}

}  // namespace detail

}  // namespace tovrin::mods
