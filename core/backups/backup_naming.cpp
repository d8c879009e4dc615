#include "core/backups/backup_naming.h"

#include <charconv>

#include <fmt/format.h>

#include "core/core_error.h"

namespace tovrin::backups {

namespace fs = std::filesystem;

std::string backup_day_prefix(const std::tm& local) {
    return fmt::format("{:04}-{:02}-{:02}-", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::optional<std::uint32_t> backup_day_sequence(std::string_view prefix, std::string_view name) {
    if (!name.starts_with(prefix)) return std::nullopt;
    std::string_view rest = name.substr(prefix.size());
    while (rest.ends_with(".zip")) rest.remove_suffix(4);
    rest = rest.substr(0, rest.find('_'));
    if (rest.starts_with('+')) rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc{} || end != rest.data() + rest.size()) return std::nullopt;
    return value;
}

Result<std::string> next_backup_name(const fs::path& backups_dir, std::string_view prefix) {
    std::uint64_t largest = 0;
    std::error_code error;
    fs::directory_iterator entries(backups_dir, error);
    if (!error) {
        for (; entries != fs::directory_iterator(); entries.increment(error)) {
            const auto sequence =
                backup_day_sequence(prefix, path_text(entries->path().filename()));
            if (sequence && *sequence > largest) largest = *sequence;
        }
    }
    const std::string base = fmt::format("{}{:03}", prefix, largest + 1);
    const auto taken = [&](const std::string& name) {
        std::error_code ignored;
        return fs::exists(fs::symlink_status(backups_dir / name, ignored)) ||
               fs::exists(fs::symlink_status(backups_dir / (name + ".zip"), ignored));
    };
    std::string name = base;
    for (std::uint32_t k = 1; k <= kNameTries; ++k) {
        if (!taken(name)) return name;
        name = fmt::format("{}_{}", base, k);
    }
    return Err{io_error_at(backups_dir, "No free name for a new backup was found here.")};
}

}  // namespace tovrin::backups
