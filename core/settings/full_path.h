// Folders the player chooses (the game and data folders, the data-backup location, the place the
// manager folder moves to) are taken only as full paths: a relative one would name another folder
// for every working directory the manager starts in. Pure; any thread.
#pragma once

#include <filesystem>
#include <string_view>

namespace tovrin {

inline constexpr std::string_view not_full_path_text = "That folder isn't a full path.";

// Whether `text` names a folder from the root of this system (on Windows with its drive).
inline bool is_full_path(std::string_view text) {
    return std::filesystem::path(text).is_absolute();
}

}  // namespace tovrin
