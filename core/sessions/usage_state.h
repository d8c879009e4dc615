// UsageState: what the manager remembers between runs about long play sessions, stored in the
// settings file as the value of "modUsage". The play-session scan fills it and keeps its
// invariants (at most the newest 100 start times in ascending order, a prompt counter of at most
// 5); the settings reader accepts any list of numbers, any count and any map of counts.
//
// A plain value: callers copy it whole, change the copy and save it with the settings.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/describe/describe.h"

namespace tovrin {

struct UsageState {
    // Start times of the play sessions already counted.
    std::vector<double> counted;
    // Long play sessions since the last prompt.
    std::uint32_t long_sessions = 0;
    // "modid|version|game version" to the number of long sessions the mod version was active in.
    std::map<std::string, std::uint32_t> mods;

    bool operator==(const UsageState&) const = default;
};

template <>
inline constexpr auto describe<UsageState> = desc::record(
    "UsageState", desc::doc("The play-session memory kept in the settings."),
    desc::field("counted", &UsageState::counted,
                desc::doc("Start times of sessions already counted, newest 100.")),
    desc::field("longSessions", &UsageState::long_sessions,
                desc::doc("Long sessions since the last prompt.")),
    desc::field("mods", &UsageState::mods,
                desc::doc("Key \"modid|version|game version\" to the number of long sessions the "
                          "mod was active in.")));

}  // namespace tovrin
