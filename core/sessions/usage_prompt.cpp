/*
 * Turns the remembered usage counts into the answer for the page, splitting each stored key back
 * into id, version and game version.
 */
#include "core/sessions/usage_prompt.h"

#include "core/mods/unicode_case.h"

namespace tovrin::sessions {

UsagePrompt usage_prompt(const UsageState& state,
                         const std::vector<mods::InstalledMod>& installed) {
    UsagePrompt prompt;
    prompt.longSessions = state.long_sessions;
    for (const auto& [key, count] : state.mods) {
        const auto first = key.find('|');
        // The settings reader accepts any key, so one with fewer than two bars is skipped.
        if (first == std::string::npos) continue;
        const auto second = key.find('|', first + 1);
        if (second == std::string::npos) continue;
        // For "foo|1.0|1.19" the bars are at 3 and 7, giving "foo", "1.0" and "1.19".
        UsageMod mod{key, key.substr(0, first), {}, key.substr(first + 1, second - first - 1),
                     key.substr(second + 1), count};
        mod.name = mod.modId;
        for (const auto& candidate : installed) {
            if (mods::equals_ignoring_ascii_case(candidate.modId, mod.modId)) {
                mod.name = candidate.name;
                break;
            }
        }
        prompt.mods.push_back(std::move(mod));
    }
    // The 5 matches long_sessions_limit, where the counter stops; a higher limit here would never
    // be reached by counting.
    prompt.due = prompt.longSessions >= 5 && !prompt.mods.empty();
    return prompt;
}

}  // namespace tovrin::sessions
