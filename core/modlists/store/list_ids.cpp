/*
 * Translates between list ids, file paths and the names of new lists. resolve_list_id holds the
 * rules for a valid id: it splits the text at slashes, checks the parts and derives the kind from
 * the folder and the extension. list_id_of_path goes the other way and asks resolve_list_id to
 * confirm its result, so both directions accept the same forms. None of this opens a file; only
 * file_modified_ms asks the file system for metadata.
 */
#include "core/modlists/store/list_ids.h"

#include <vector>

#include <fmt/format.h>
#include <sys/stat.h>

#include "core/fsutil.h"
#include "core/text/utf8.h"

namespace tovrin::modlists {

namespace {

// Empty parts are kept so that the caller can refuse them: "Modlists//a.json" gives three parts
// with an empty one in the middle, and an empty id gives one empty part. The parts are views into
// the id's text and must not outlive it.
std::vector<std::string_view> split_at_slash(std::string_view id) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto slash = id.find('/');
        parts.push_back(id.substr(0, slash));
        if (slash == std::string_view::npos) break;
        id.remove_prefix(slash + 1);
    }
    return parts;
}

// Refusing ".." keeps an id from climbing out of the manager folder once its parts are joined to
// the path.
bool usable_part(std::string_view part) {
    return !part.empty() && part != "." && part != ".." &&
           part.find_first_of("\\:") == std::string_view::npos;
}

// The extension exactly as written: the text after the last dot that is not the first character.
std::string_view exact_extension(std::string_view name) {
    // "a.b.json" gives "json", while ".json" and a name without a dot give an empty extension,
    // which matches no kind.
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

}  // namespace

Result<ResolvedListId> resolve_list_id(const std::filesystem::path& manager_folder,
                                       std::string_view id) {
    auto refuse = [&] {
        return Err{io_error_at(std::filesystem::path(id), std::string(kNotAStoredList))};
    };
    const auto parts = split_at_slash(id);
    if (parts.size() < 2 || parts.size() > 3) return refuse();
    for (std::string_view part : parts) {
        if (!usable_part(part)) return refuse();
    }
    std::filesystem::path path = manager_folder;
    for (std::string_view part : parts) path /= std::filesystem::path(std::string(part));
    const std::string_view extension = exact_extension(parts.back());
    if (parts[0] == kBackupsFolder) {
        // Backups have no subfolders: "Backups/old/a.json" has three parts and falls through to
        // the refusal.
        if (parts.size() == 2 && extension == "json")
            return ResolvedListId{std::move(path), ModlistKind::Backup};
    } else if (parts[0] == kModlistsFolder) {
        // Groups lie directly in the folder. With three parts only the "json" test below can still
        // succeed.
        if (parts.size() == 2 && extension == kGroupExtension)
            return ResolvedListId{std::move(path), ModlistKind::Group};
        if (extension == "json") return ResolvedListId{std::move(path), ModlistKind::Modlist};
    }
    return refuse();
}

std::optional<std::string> list_id_of_path(const std::filesystem::path& manager_folder,
                                           const std::filesystem::path& path) {
    auto folder_it = manager_folder.begin();
    auto path_it = path.begin();
    for (; folder_it != manager_folder.end(); ++folder_it) {
        if (folder_it->empty()) continue;  // a trailing separator
        // Comparing whole components keeps "/data/lists2" from passing as a path inside
        // "/data/lists", which a text prefix test would allow.
        if (path_it == path.end() || *path_it != *folder_it) return std::nullopt;
        ++path_it;
    }
    std::string id;
    for (; path_it != path.end(); ++path_it) {
        const std::string& name = path_it->native();
        if (name.empty()) continue;
        if (!is_valid_utf8(name)) break;
        if (!id.empty()) id += '/';
        id += name;
    }
    // The path of the manager folder itself leaves the id empty and ends here without a result.
    if (!resolve_list_id(manager_folder, id)) return std::nullopt;
    return id;
}

std::string stored_list_id(ModlistKind kind, std::string_view name) {
    const bool group = kind == ModlistKind::Group;
    const std::string_view fallback = group ? "Modlist group" : "Modlist";
    const std::string safe = sanitize_file_name(name, fallback);
    // Made safe again after the cut: it may have laid bare a blank or a dot at the end.
    const std::string cut =
        sanitize_file_name(take_bytes_at_char_boundary(safe, kMostListFileNameBytes), fallback);
    return fmt::format("{}/{}.{}", kind == ModlistKind::Backup ? kBackupsFolder : kModlistsFolder,
                       cut, group ? kGroupExtension : std::string_view("json"));
}

std::optional<double> file_modified_ms(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || status.st_mtim.tv_sec < 0) return std::nullopt;
    // The integer division drops the part below a millisecond: 12 s and 345678901 ns give 12345.
    return static_cast<double>(status.st_mtim.tv_sec) * 1000 +
           static_cast<double>(status.st_mtim.tv_nsec / 1000000);
}

}  // namespace tovrin::modlists
