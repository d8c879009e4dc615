// The installed game version, read from the version resources of the game's own files.
//
// Pure reads of the file system: no state, no locks, any thread. Nothing here fails: files and
// folders that cannot be read are passed over silently.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tovrin {

// Appends to `found` every file named exactly "VintagestoryAPI.dll" (letter case counts) in
// `folder` and, while `depth` is above 0, in its subfolders with depth - 1: in listing order, each
// subfolder searched where it is met. Links to folders are not followed, so a link cycle cannot
// make the search revisit a folder.
void find_files_named_below(const std::filesystem::path& folder, int depth,
                            std::vector<std::filesystem::path>& found);

// The version files of `game_folder`, in the order they are tried: "Vintagestory.exe",
// "VintagestoryAPI.dll", "Vintagestory.dll", "VintagestoryServer.exe", "VintagestoryServer.dll";
// then the API libraries up to 4 levels inside "Vintagestory.app" and "Vintage Story.app" when
// they are folders; then, when the game folder itself is a bundle (extension "app", ASCII case
// ignored), those inside it.
std::vector<std::filesystem::path> game_version_files(const std::filesystem::path& game_folder);

// The normalised version of the first of game_version_files whose version resource gives one;
// nothing when none does.
std::optional<std::string> read_game_version(const std::filesystem::path& game_folder);

}  // namespace tovrin
