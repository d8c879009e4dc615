#include "core/mods/install/mod_library.h"

#include <system_error>

#include <fmt/format.h>

#include "core/fsutil.h"
#include "core/text/ascii.h"
#include "core/text/utf8.h"

namespace tovrin::mods {

namespace fs = std::filesystem;

namespace {

bool is_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool has_extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot != 0;
}

std::string library_file_name(std::string_view mod_id, std::string_view clean_version,
                              const std::optional<std::string>& file_name) {
    if (file_name) {
        std::string cleaned = sanitize_file_name(*file_name, "");
        if (!cleaned.empty()) return has_extension(cleaned) ? cleaned : cleaned + ".zip";
    }
    return fmt::format("{}-{}.zip", sanitize_file_name(mod_id, "mod"), clean_version);
}

bool is_temporary_name(std::string_view name) {
    return name.size() >= 4 && name.substr(name.size() - 4) == ".tmp";
}

}  // namespace

fs::path library_mod_folder(const fs::path& library, std::string_view mod_id) {
    const std::string name = sanitize_file_name(mod_id, "mod");
    const fs::path candidate = library / name;
    std::error_code error;
    if (fs::is_directory(candidate, error)) return candidate;
    fs::directory_iterator entries(library, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        std::error_code kind_error;
        if (equals_ignoring_ascii_case(valid_utf8(entry.path().filename().native()), name) &&
            entry.is_directory(kind_error))
            return entry.path();
    }
    return candidate;
}

fs::path mod_library_path(const fs::path& library, std::string_view mod_id,
                          std::string_view version, const std::optional<std::string>& file_name) {
    const std::string clean_version = sanitize_file_name(version, "version");
    return library_mod_folder(library, mod_id) / clean_version /
           library_file_name(mod_id, clean_version, file_name);
}

std::optional<fs::path> find_cached_release_file(const fs::path& library, std::string_view mod_id,
                                                 std::string_view version,
                                                 const std::optional<std::string>& file_name) {
    const fs::path expected = mod_library_path(library, mod_id, version, file_name);
    if (is_file(expected)) return expected;

    std::error_code error;
    fs::directory_iterator entries(expected.parent_path(), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        std::error_code kind_error;
        if (entry.is_regular_file(kind_error) &&
            !is_temporary_name(valid_utf8(entry.path().filename().native())))
            return entry.path();
    }
    const fs::path loose =
        library_mod_folder(library, mod_id) / (sanitize_file_name(version, "version") + ".zip");
    if (is_file(loose)) return loose;
    return std::nullopt;
}

}  // namespace tovrin::mods
