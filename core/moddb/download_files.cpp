/*
 * Builds the folder paths and the names of downloads in progress, and reads the process id back
 * out of such a name. Writing and parsing must change together, since the parser relies on the
 * dashes and the ".zip" ending that the writer puts in.
 */
#include "core/moddb/download_files.h"

#include <fmt/format.h>

#include "core/fsutil.h"

namespace tovrin::moddb {

namespace fs = std::filesystem;

namespace {

bool all_digits(std::string_view text) {
    if (text.empty() || text.size() > 18) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

fs::path moddb_cache_folder(const fs::path& manager_dir) {
    return manager_dir / "Temp Cache" / "tovrin3 Mod Database";
}

fs::path mod_library_folder(const fs::path& manager_dir) {
    return manager_dir / "Temp Cache" / "Cached Mods";
}

fs::path downloads_folder(const fs::path& manager_dir) {
    return manager_dir / "Temp Cache" / "tovrin3 Downloads";
}

std::string download_file_name(long pid, std::string_view mod_id, std::uint64_t number) {
    return fmt::format("{}-{}-{}.zip", pid, sanitize_file_name(mod_id, "mod"), number);
}

// The mod's part may hold dashes itself, so the outermost two are the separators:
// "4120-my-mod-7.zip" splits into 4120, "my-mod" and 7. A single dash makes both positions equal
// and is refused.
std::optional<long> writer_of_download(std::string_view name) {
    if (!name.ends_with(".zip")) return std::nullopt;
    name.remove_suffix(4);
    const std::size_t first = name.find('-');
    const std::size_t last = name.rfind('-');
    // The mod's part between the two dashes is never empty.
    if (first == std::string_view::npos || last <= first + 1) return std::nullopt;
    const std::string_view pid = name.substr(0, first);
    if (!all_digits(pid) || !all_digits(name.substr(last + 1))) return std::nullopt;
    return std::stol(std::string(pid));
}

}  // namespace tovrin::moddb
