/*
 * Lists the files that may carry the game's version and returns the first version one of them
 * yields. Fixed names come first, then recursive bundle searches append to the same list, so list
 * order is priority.
 */
#include "core/environment/game_version.h"

#include <system_error>

#include "core/environment/pe_version.h"
#include "core/text/ascii.h"

namespace tovrin {

namespace {

constexpr const char* kApiLibrary = "VintagestoryAPI.dll";
constexpr int kBundleSearchDepth = 4;

}  // namespace

void find_files_named_below(const std::filesystem::path& folder, int depth,
                            std::vector<std::filesystem::path>& found) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    // A listing error ends the loop but keeps what `found` already holds.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::directory_entry& entry = *it;
        std::error_code ignored;
        if (entry.path().filename() == kApiLibrary && entry.is_regular_file(ignored)) {
            // The link test is needed because is_directory follows links. Starting at depth 4 in
            // "Vintagestory.app", "Contents" is searched with 3 and "Contents/MacOS" with 2.
            found.push_back(entry.path());
        } else if (depth > 0 && !entry.is_symlink(ignored) && entry.is_directory(ignored)) {
            find_files_named_below(entry.path(), depth - 1, found);
        }
    }
}

std::vector<std::filesystem::path> game_version_files(const std::filesystem::path& game_folder) {
    std::vector<std::filesystem::path> files;
    for (const char* name : {"Vintagestory.exe", "VintagestoryAPI.dll", "Vintagestory.dll",
                             "VintagestoryServer.exe", "VintagestoryServer.dll"}) {
        // Added without an existence check; a missing file simply fails in read_file_version and
        // the next one is tried.
        files.push_back(game_folder / name);
    }
    std::error_code error;
    for (const char* bundle : {"Vintagestory.app", "Vintage Story.app"}) {
        const auto folder = game_folder / bundle;
        if (std::filesystem::is_directory(folder, error))
            find_files_named_below(folder, kBundleSearchDepth, files);
    }
    // "Vintagestory.app/" names the bundle too: its last component is the one before the separator.
    const auto& named = game_folder.has_filename() ? game_folder : game_folder.parent_path();
    // A "VintagestoryAPI.dll" directly in such a folder is listed twice, which costs at most a
    // second failed read.
    if (equals_ignoring_ascii_case(named.extension().native(), ".app"))
        find_files_named_below(game_folder, kBundleSearchDepth, files);
    return files;
}

std::optional<std::string> read_game_version(const std::filesystem::path& game_folder) {
    for (const auto& file : game_version_files(game_folder)) {
        auto version = read_file_version(file);
        if (version.ok()) return std::move(version).value();
    }
    return std::nullopt;
}

}  // namespace tovrin
