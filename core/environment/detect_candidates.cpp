/*
 * Builds the candidate lists for the data and game folders from the folders of the snapshot.
 * Places that don't depend on the system are mostly added first, then a switch adds the system's
 * own, and dedupe_paths removes repeats at the end. detect.cpp takes the first candidate that
 * passes its test, so the order of the additions is the order of preference.
 */
#include "core/environment/detect_candidates.h"

#include <optional>

#include "core/environment/path_dedupe.h"

namespace tovrin {

namespace {

using Path = std::filesystem::path;
using Paths = std::vector<Path>;

constexpr const char* kDataFolderName = "VintagestoryData";

void add_below(Paths& out, const std::optional<Path>& base, const Path& relative) {
    if (base) out.push_back(*base / relative);
}

void add(Paths& out, const std::optional<Path>& folder) {
    if (folder) out.push_back(*folder);
}

Paths windows_roots(const PlatformFolders& folders) {
    // The fixed roots come before the program-files folders here, while add_windows_game_folders
    // puts program files first.
    Paths roots = {Path("C:\\Games"), Path("D:\\Games")};
    roots.insert(roots.end(), folders.program_files.begin(), folders.program_files.end());
    return roots;
}

void add_windows_game_folders(const PlatformFolders& f, Paths& out) {
    for (const Path& program_files : f.program_files) out.push_back(program_files / "Vintagestory");
    add_below(out, f.roaming_app_data, "Vintagestory");
    add_below(out, f.local_app_data, "Vintagestory");
    out.push_back(Path("C:\\Games") / "Vintagestory");
    out.push_back(Path("D:\\Games") / "Vintagestory");
}

void add_linux_game_folders(const PlatformFolders& f, Paths& out) {
    // Both spellings are listed because they name two different folders on a case-sensitive file
    // system.
    add_below(out, f.local_app_data, "vintagestory");
    add_below(out, f.local_app_data, "Vintagestory");
    add_below(out, f.home, "vintagestory");
    add_below(out, f.home, Path("ApplicationData") / "vintagestory");
    // Where local_app_data is already `.local/share` in the home folder, this repeats the first
    // entry and is dropped by dedupe_paths.
    add_below(out, f.home, Path(".local") / "share" / "vintagestory");
    out.push_back("/opt/vintagestory");
    out.push_back("/usr/share/vintagestory");
    out.push_back("/usr/lib/vintagestory");
}

void add_macos_game_folders(const PlatformFolders& f, Paths& out) {
    out.push_back(Path("/Applications") / "Vintagestory.app");
    out.push_back(Path("/Applications") / "Vintage Story.app");
    add_below(out, f.home, Path("Applications") / "Vintagestory.app");
    add_below(out, f.home, Path("Applications") / "Vintage Story.app");
}

}  // namespace

Paths data_folder_candidates(const PlatformFolders& f) {
    Paths out;
    // The first entry doubles as the default of detect_data_dir when no candidate is recognised;
    // adding a place ahead of it would change that default.
    add_below(out, f.roaming_app_data, kDataFolderName);
    if (f.os == Os::Windows) add_below(out, f.local_app_data, kDataFolderName);
    add_below(out, f.exe_dir, kDataFolderName);
    add_below(out, f.exe_dir, "data");
    switch (f.os) {
        case Os::Windows:
            for (const Path& root : windows_roots(f)) out.push_back(root / kDataFolderName);
            break;
        case Os::Linux:
            add_below(
                out, f.home,
                Path(".var") / "app" / "at.vintagestory.VintageStory" / "config" / kDataFolderName);
            break;
        case Os::Macos:
            break;
    }
    return dedupe_paths(out, f.os);
}

Paths game_folder_candidates(const PlatformFolders& f) {
    Paths out;
    // These folders are tried as the game folder itself, with no name appended.
    add(out, f.vintage_story_env);
    add(out, f.exe_dir);
    add_below(out, f.exe_dir, "VSFOLDER");
    add(out, f.current_dir);
    switch (f.os) {
        case Os::Windows:
            add_windows_game_folders(f, out);
            break;
        case Os::Linux:
            add_linux_game_folders(f, out);
            break;
        case Os::Macos:
            add_macos_game_folders(f, out);
            break;
    }
    return dedupe_paths(out, f.os);
}

}  // namespace tovrin
