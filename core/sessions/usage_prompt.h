// UsagePrompt: what the play-session check answers, built from the remembered UsageState and the
// installed mods' names. Plain values; declared once for JSON, the type registry and the page's
// TypeScript. usage_prompt is a pure function; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/mods/installed_mod.h"
#include "core/sessions/usage_state.h"

namespace tovrin::sessions {

struct UsageMod {
    std::string key;
    std::string modId;
    std::string name;
    std::string version;
    std::string gameVersion;
    std::uint32_t sessions = 0;

    bool operator==(const UsageMod&) const = default;
};

struct UsagePrompt {
    bool due = false;
    std::uint32_t longSessions = 0;
    std::vector<UsageMod> mods;

    bool operator==(const UsagePrompt&) const = default;
};

// One UsageMod per key of three "|"-parts, in key order, named after the first installed mod
// whose id equals the key's id ignoring ASCII case (else the id); due at 5 long sessions with
// at least one mod.
UsagePrompt usage_prompt(const UsageState& state, const std::vector<mods::InstalledMod>& installed);

}  // namespace tovrin::sessions

namespace tovrin {

template <>
inline constexpr auto describe<sessions::UsageMod> = desc::record(
    "UsageMod", desc::doc("One mod version played in long sessions since the last prompt."),
    desc::field("key", &sessions::UsageMod::key,
                desc::doc("The key answer_play_sessions takes back.")),
    desc::field("modId", &sessions::UsageMod::modId), desc::field("name", &sessions::UsageMod::name),
    desc::field("version", &sessions::UsageMod::version),
    desc::field("gameVersion", &sessions::UsageMod::gameVersion),
    desc::field("sessions", &sessions::UsageMod::sessions));

template <>
inline constexpr auto describe<sessions::UsagePrompt> = desc::record(
    "UsagePrompt", desc::doc("Whether to ask how the mods of recent long sessions worked."),
    desc::field("due", &sessions::UsagePrompt::due),
    desc::field("longSessions", &sessions::UsagePrompt::longSessions),
    desc::field("mods", &sessions::UsagePrompt::mods));

}  // namespace tovrin
