// Listing the world saves of a data folder, newest first.

#include "core/worlds/world_saves.h"

#include <algorithm>
#include <chrono>

#include "core/text/ascii.h"

namespace tovrin::worlds {

namespace fs = std::filesystem;

// Turns file times into Unix milliseconds and lists saves by them. Each save's time is read once
// while listing and kept beside its path, so the sort works on fixed values even if a file is
// written meanwhile. A time that can't be read becomes an empty optional, not an error.
std::optional<double> system_time_to_unix_ms(fs::file_time_type time) {
    const auto system = std::chrono::file_clock::to_sys(time);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
    // Tests the full-resolution count, because the cast rounds toward zero: half a millisecond
    // before 1970 would otherwise come out as 0.
    if (system.time_since_epoch().count() < 0) return std::nullopt;
    return static_cast<double>(ms);
}

std::optional<double> file_modified_ms(const fs::path& path) {
    std::error_code error;
    const auto time = fs::last_write_time(path, error);
    if (error) return std::nullopt;
    return system_time_to_unix_ms(time);
}

// Same unit and epoch as file_modified_ms, so the two can be compared directly.
double now_unix_ms() {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}

std::vector<fs::path> list_world_saves(const fs::path& data_dir) {
    struct Save {
        fs::path path;
        std::optional<double> modified_ms;
    };
    std::vector<Save> saves;
    const fs::path folder = data_dir / "Saves";
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return {};
    // A failed increment turns the iterator into the end iterator, so the saves found so far are
    // still returned.
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        // Kept apart from the iterator's error, so one bad entry is skipped and the listing goes
        // on.
        std::error_code status_error;
        // A linked world is a world the game plays: the link is followed.
        const fs::file_status status = entry.status(status_error);
        if (status_error || !fs::is_regular_file(status)) continue;
        // A file named just ".vcdbs" has an empty extension and is left out.
        const std::string extension = entry.path().extension().string();
        if (!equals_ignoring_ascii_case(extension, ".vcdbs")) continue;
        saves.push_back({folder / entry.path().filename(), file_modified_ms(entry.path())});
    }
    // Times 5, none, 9 sort as 9, 5, none. Two saves without a time compare as equal, and the
    // stable sort keeps their order.
    std::stable_sort(saves.begin(), saves.end(), [](const Save& a, const Save& b) {
        if (a.modified_ms.has_value() != b.modified_ms.has_value()) return a.modified_ms.has_value();
        return a.modified_ms && *a.modified_ms > *b.modified_ms;
    });
    std::vector<fs::path> paths;
    paths.reserve(saves.size());
    for (Save& save : saves) paths.push_back(std::move(save.path));
    return paths;
}

}  // namespace tovrin::worlds
