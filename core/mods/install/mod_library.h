// Where the mod library ("Temp Cache/Cached Mods" in the manager folder) keeps a version of a mod:
// one folder per mod id, in it one folder per version, in it the release file. An update that
// keeps the replaced zip files it here under the old version.
//
// Only looks at the file system (never writes); a folder that cannot be read counts as empty.
// The free functions may be called from any thread; a LibraryFolders has one owner.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tovrin::mods {

// The mod folders of one library for a run of many look-ups (an apply puts hundreds of mods away,
// each looked up several times). It gives library_mod_folder's answers, but reads the library
// folder at most once: at the first id whose own folder is missing. A folder of that reading is
// checked again (still a folder) before it is given. A missing folder given as the answer joins
// the reading, so a folder the caller then creates is found under another letter case too. Other
// changes made to the library after the reading are not seen. One owner, one thread.
class LibraryFolders {
public:
    explicit LibraryFolders(std::filesystem::path library) : library_(std::move(library)) {}

    const std::filesystem::path& library() const { return library_; }

    // As library_mod_folder.
    std::filesystem::path mod_folder(std::string_view mod_id);

private:
    void read_names();

    std::filesystem::path library_;
    bool read_ = false;
    // Folder names by their ASCII lower-cased form, each list in listing order.
    std::unordered_map<std::string, std::vector<std::filesystem::path>> names_;
};

// The library's folder for a mod: library/sanitize_file_name(mod_id, "mod") when that is a
// folder, else the first folder of the library whose name equals it ignoring ASCII case, else the
// first candidate (existing or not).
std::filesystem::path library_mod_folder(const std::filesystem::path& library,
                                         std::string_view mod_id);

// The path where the library keeps that version's file: library_mod_folder / the cleaned version
// ("version" when nothing is left) / the cleaned file name with ".zip" appended when it has no
// extension, or "{mod id}-{version}.zip" without a usable file name.
std::filesystem::path mod_library_path(const std::filesystem::path& library,
                                       std::string_view mod_id, std::string_view version,
                                       const std::optional<std::string>& file_name);
std::filesystem::path mod_library_path(LibraryFolders& folders, std::string_view mod_id,
                                       std::string_view version,
                                       const std::optional<std::string>& file_name);

// A file that holds that version: mod_library_path when it is a file; else the first file of the
// version's folder whose name does not end in ".tmp"; else library_mod_folder / "{version}.zip"
// when that is a file; else none.
std::optional<std::filesystem::path> find_cached_release_file(
    const std::filesystem::path& library, std::string_view mod_id, std::string_view version,
    const std::optional<std::string>& file_name);
std::optional<std::filesystem::path> find_cached_release_file(
    LibraryFolders& folders, std::string_view mod_id, std::string_view version,
    const std::optional<std::string>& file_name);

// One file of the library as listed: the mod folder's name, the version folder's name (or a
// loose file's name without its last extension), the file, its size and its last write
// (nanoseconds since the Unix epoch, from st_mtim).
struct LibraryEntry {
    std::string mod_id;
    std::string version;
    std::filesystem::path path;
    std::uint64_t size = 0;
    std::int64_t last_write = 0;
};

// Every file of the library in listing order: the files directly in each version folder and the
// loose files of each mod folder (links followed; ".tmp" files included; unreadable entries
// skipped). A library that cannot be read lists nothing.
std::vector<LibraryEntry> list_mod_library(const std::filesystem::path& library);

}  // namespace tovrin::mods
