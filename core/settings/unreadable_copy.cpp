// Keeping a settings file that does not load, before a save replaces it with the settings held in
// memory (the defaults, while the file fails): the player's profiles and favourites stay on disk
// under a name they can find.
#include <ctime>
#include <string>

#include <fmt/format.h>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/settings/settings_file.h"

namespace tovrin {

namespace {

constexpr int max_copies_per_second = 1000;

std::string numbered(const std::string& name, int number) {
    if (number == 1) return name;
    const std::size_t extension = name.rfind(".json");
    return name.substr(0, extension) + "-" + std::to_string(number) + name.substr(extension);
}

}  // namespace

std::string unreadable_settings_copy_name(const std::tm& when) {
    return fmt::format("tovrin3-settings.unreadable-{:04}{:02}{:02}-{:02}{:02}{:02}.json",
                       when.tm_year + 1900, when.tm_mon + 1, when.tm_mday, when.tm_hour,
                       when.tm_min, when.tm_sec);
}

std::string unreadable_settings_copy_note(const std::filesystem::path& copy) {
    return fmt::format(
        "The settings file could not be read; its old content was kept in {} before new "
        "settings are saved over it",
        path_text(copy));
}

Result<std::optional<std::filesystem::path>> keep_unreadable_settings_copy(
    const std::filesystem::path& manager_dir) {
    if (load_settings(manager_dir).ok()) return std::optional<std::filesystem::path>{};

    auto bytes = read_file_bytes(settings_file_path(manager_dir));
    if (!bytes.ok()) return Err{std::move(bytes).error()};

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const std::string name = unreadable_settings_copy_name(local);
    for (int number = 1; number <= max_copies_per_second; ++number) {
        const std::filesystem::path copy = manager_dir / numbered(name, number);
        auto created = create_new_file_synced(copy, *bytes);
        if (!created.ok()) return Err{std::move(created).error()};
        if (*created) return std::optional<std::filesystem::path>{copy};
    }
    return Err{io_error_at(manager_dir / name, "no free name for a copy of the settings file",
                           IoKind::AlreadyExists)};
}

}  // namespace tovrin
