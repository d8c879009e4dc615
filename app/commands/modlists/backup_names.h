// How an automatic backup of the installed mods is named: "{date} -- {reason} ({count})", the
// date in local time as "05 Mar 2026 • 14.03 • 07s" with English month names whatever the
// locale, the count as "1 mod" or "{n} mods". A second backup of the same name gets a number
// after the count in its file name only. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace tovrin::app {

std::string backup_date_text(const std::tm& local_time);

std::string mod_count_text(std::size_t count);

// The list's name; with `number` (2, 3, …) the name its file takes when the first is taken.
std::string backup_list_name(std::string_view date, std::string_view reason, std::size_t count,
                             std::size_t number = 0);

}  // namespace tovrin::app
