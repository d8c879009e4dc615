/*
 * Turns a mod id, a version and an optional file name into library paths, and lists what the
 * library holds. A path starts at LibraryFolders::mod_folder, which settles the mod's folder and
 * may read the library once to match names ignoring ASCII case; mod_library_path adds the version
 * and file name, and find_cached_release_file looks for a real file there and nearby. The
 * overloads that take a library path build a LibraryFolders for the one call. list_mod_library
 * works apart from this and walks the folders as they are.
 */
#include "core/mods/install/mod_library.h"

#include <system_error>

#include <sys/stat.h>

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

// A leading dot does not count, so ".pack" has no extension while "pack.zip" has one.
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

void LibraryFolders::read_names() {
    // Set before reading, so a library that cannot be read is not tried again for each missing id.
    read_ = true;
    std::error_code error;
    fs::directory_iterator entries(library_, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path name = entries->path().filename();
        // Loose files land in the lists too; mod_folder tests for a folder before it gives out a
        // listed name. The key is the lower-cased text but the value keeps the name's own bytes,
        // so the path built from it leads to the same entry.
        names_[ascii_lowercase(valid_utf8(name.native()))].push_back(name);
    }
}

fs::path LibraryFolders::mod_folder(std::string_view mod_id) {
    const std::string name = sanitize_file_name(mod_id, "mod");
    const fs::path candidate = library_ / name;
    std::error_code error;
    // An exact match needs no reading. With "Foo" missing and a folder "foo" listed, the key "foo"
    // leads to that folder in the loop below.
    if (fs::is_directory(candidate, error)) return candidate;
    if (!read_) read_names();
    auto& alike = names_[ascii_lowercase(name)];
    for (const auto& listed : alike) {
        if (fs::is_directory(library_ / listed, error)) return library_ / listed;
    }
    alike.push_back(candidate.filename());
    return candidate;
}

fs::path library_mod_folder(const fs::path& library, std::string_view mod_id) {
    LibraryFolders folders(library);
    return folders.mod_folder(mod_id);
}

fs::path mod_library_path(LibraryFolders& folders, std::string_view mod_id,
                          std::string_view version, const std::optional<std::string>& file_name) {
    const std::string clean_version = sanitize_file_name(version, "version");
    return folders.mod_folder(mod_id) / clean_version /
           library_file_name(mod_id, clean_version, file_name);
}

fs::path mod_library_path(const fs::path& library, std::string_view mod_id,
                          std::string_view version, const std::optional<std::string>& file_name) {
    LibraryFolders folders(library);
    return mod_library_path(folders, mod_id, version, file_name);
}

std::optional<fs::path> find_cached_release_file(const fs::path& library, std::string_view mod_id,
                                                 std::string_view version,
                                                 const std::optional<std::string>& file_name) {
    LibraryFolders folders(library);
    return find_cached_release_file(folders, mod_id, version, file_name);
}

std::optional<fs::path> find_cached_release_file(LibraryFolders& folders, std::string_view mod_id,
                                                 std::string_view version,
                                                 const std::optional<std::string>& file_name) {
    const fs::path expected = mod_library_path(folders, mod_id, version, file_name);
    if (is_file(expected)) return expected;

    std::error_code error;
    // A copy kept under a different file name still counts. The file system sets the listing
    // order, so with several files it is not fixed here which one is found.
    fs::directory_iterator entries(expected.parent_path(), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        // A separate error code keeps one unreadable entry from ending the whole listing.
        std::error_code kind_error;
        if (entry.is_regular_file(kind_error) &&
            !is_temporary_name(valid_utf8(entry.path().filename().native())))
            return entry.path();
    }
    const fs::path loose =
        folders.mod_folder(mod_id) / (sanitize_file_name(version, "version") + ".zip");
    if (is_file(loose)) return loose;
    return std::nullopt;
}

namespace {

void add_library_file(std::vector<LibraryEntry>& entries, const std::string& mod_id,
                      std::string version, const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    // Seconds are widened to 64 bits before the multiplication; 2 s and 5 ns give 2,000,000,005.
    entries.push_back(LibraryEntry{
        mod_id, std::move(version), path, static_cast<std::uint64_t>(status.st_size),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec});
}

void list_version_folder(std::vector<LibraryEntry>& entries, const std::string& mod_id,
                         const fs::path& folder) {
    const std::string version = valid_utf8(folder.filename().native());
    std::error_code error;
    fs::directory_iterator files(folder, error);
    for (; !error && files != fs::directory_iterator(); files.increment(error)) {
        std::error_code kind_error;
        // Folders inside a version folder are not entered. If the kind cannot be told, the entry
        // goes on to add_library_file, whose stat decides.
        if (files->is_directory(kind_error)) continue;
        add_library_file(entries, mod_id, version, files->path());
    }
}

}  // namespace

std::vector<LibraryEntry> list_mod_library(const fs::path& library) {
    std::vector<LibraryEntry> entries;
    std::error_code error;
    fs::directory_iterator mods(library, error);
    for (; !error && mods != fs::directory_iterator(); mods.increment(error)) {
        const std::string mod_id = valid_utf8(mods->path().filename().native());
        std::error_code inner_error;
        // A plain file directly in the library cannot be opened as a folder: inner_error is set
        // and the inner loop is skipped, while `error` and the outer walk are untouched.
        fs::directory_iterator inside(mods->path(), inner_error);
        for (; !inner_error && inside != fs::directory_iterator(); inside.increment(inner_error)) {
            std::error_code kind_error;
            if (inside->is_directory(kind_error)) {
                list_version_folder(entries, mod_id, inside->path());
            } else {
                std::string name = valid_utf8(inside->path().filename().native());
                // Only the last extension is cut off: "1.2.zip" gives the version "1.2".
                const std::size_t dot = name.rfind('.');
                add_library_file(entries, mod_id,
                                 dot == std::string::npos ? name : name.substr(0, dot),
                                 inside->path());
            }
        }
    }
    return entries;
}

}  // namespace tovrin::mods
