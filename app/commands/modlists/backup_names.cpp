/*
 * Builds a backup's display name from a date text, a reason, the mod count and an optional number.
 */
#include "app/commands/modlists/backup_names.h"

#include <array>

#include <fmt/format.h>

namespace tovrin::app {

std::string backup_date_text(const std::tm& local_time) {
    static constexpr std::array<std::string_view, 12> months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // tm_mon counts from 0, so 6 gives "Jul".
    const auto month = months[static_cast<std::size_t>(local_time.tm_mon % 12)];
    // tm_year counts from 1900, so 125 is written as 2025.
    return fmt::format("{:02} {} {:04} \u2022 {:02}.{:02} \u2022 {:02}s", local_time.tm_mday, month,
                       local_time.tm_year + 1900, local_time.tm_hour, local_time.tm_min,
                       local_time.tm_sec);
}

std::string mod_count_text(std::size_t count) {
    return count == 1 ? std::string("1 mod") : fmt::format("{} mods", count);
}

std::string backup_list_name(std::string_view date, std::string_view reason, std::size_t count,
                             std::size_t number) {
    // Number 0 means no suffix. A count of 1 with number 2 ends in "(1 mod) 2".
    if (number == 0) return fmt::format("{} -- {} ({})", date, reason, mod_count_text(count));
    return fmt::format("{} -- {} ({}) {}", date, reason, mod_count_text(count), number);
}

}  // namespace tovrin::app
