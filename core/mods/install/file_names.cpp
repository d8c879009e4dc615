// Names of installed zips and of free sibling names.

#include "core/mods/install/file_names.h"

#include <fmt/format.h>

#include "core/fsutil.h"
#include "core/mods/install/file_moves.h"
#include "core/text/ascii.h"
#include "core/text/utf8.h"

namespace tovrin::mods {

namespace {

// The extension of a name: the text after its last ".", when that "." is not the first character.
std::string_view extension_of(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".zip" yields nothing and becomes ".zip.zip", while
    // "Mod.1.2" yields "2" and becomes "Mod.1.2.zip".
    if (dot == std::string_view::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

std::string with_zip_extension(std::string name) {
    if (!equals_ignoring_ascii_case(extension_of(name), "zip")) name += ".zip";
    return name;
}

}  // namespace

std::string release_file_name(const ArchiveInstallRequest& request,
                              const std::optional<std::filesystem::path>& existing) {
    if (request.file_name) {
        // The empty fallback lets the next line tell that nothing was left and move on to the
        // existing name.
        std::string cleaned = sanitize_file_name(*request.file_name, "");
        if (!cleaned.empty()) return with_zip_extension(std::move(cleaned));
    }
    if (existing && existing->has_filename()) return valid_utf8(existing->filename().native());
    return fmt::format("{}-{}.zip", sanitize_file_name(request.mod_id, "mod"),
                       sanitize_file_name(request.version, "version"));
}

std::filesystem::path unique_sibling_path(const std::filesystem::path& path,
                                          std::string_view suffix) {
    // Appends to the path's text, since operator/ would name a child: "Mods/Foo" gives
    // "Mods/Foo.tovrinbackup", then "Mods/Foo.tovrinbackup1".
    std::filesystem::path candidate = path.native() + std::string(suffix);
    // The name is only looked up, not reserved, so callers create it with calls that fail if it is
    // taken meanwhile (mkdir, rename_no_replace).
    for (unsigned counter = 1; something_exists_at(candidate); ++counter)
        candidate = fmt::format("{}{}{}", path.native(), suffix, counter);
    return candidate;
}

}  // namespace tovrin::mods
