/*
 * Finds the game's executable by joining a fixed list of relative paths to a folder and probing
 * them in order. Each system tries all five paths; only the order differs.
 */
#include "core/environment/game_executable.h"

#include <system_error>

namespace tovrin {

std::array<std::filesystem::path, 5> game_executable_candidates(Os os) {
    const std::filesystem::path bundle =
        std::filesystem::path("Contents") / "MacOS" / "Vintagestory";
    const std::filesystem::path plain = "Vintagestory";
    const std::filesystem::path exe = "Vintagestory.exe";
    const std::filesystem::path in_app = "Vintagestory.app" / bundle;
    const std::filesystem::path in_spaced_app = "Vintage Story.app" / bundle;
    switch (os) {
        case Os::Windows:
            return {exe, plain, bundle, in_app, in_spaced_app};
        case Os::Macos:
            return {bundle, in_app, in_spaced_app, plain, exe};
        case Os::Linux:
            // Linux leaves by break, so the final return also covers an `os` value outside the
            // three cases.
            break;
    }
    return {plain, exe, bundle, in_app, in_spaced_app};
}

std::optional<std::filesystem::path> find_game_executable(Os os,
                                                          const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return std::nullopt;
    for (const auto& relative : game_executable_candidates(os)) {
        auto candidate = folder / relative;
        // On an error this overload returns false instead of throwing, so an unreadable candidate
        // just passes the turn to the next.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

}  // namespace tovrin
