// The small operations that commands use when they change settings. Pure functions over values
// the caller owns; no state, no locks, any thread. They never fail.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/settings.h"

namespace tovrin {

// Copies the active profile's top-level values (untrimmed) into `settings.profiles`: the first
// entry whose name equals active_profile byte for byte is replaced whole, otherwise a new entry
// is appended. Entries whose names differ only in letter case are left alone.
void store_active_profile(Settings& settings);

// Removes every entry of `list` that equals `text` ignoring ASCII letter case (the others keep
// their order); when `on`, appends `text` with its ASCII letters lower-cased and sorts the list
// in ascending byte order. `text` is used as given (callers trim it where they want).
void set_lowercase_member(std::vector<std::string>& list, std::string_view text, bool on);

// Nothing stays nothing; a text loses its Unicode white space at both ends and becomes nothing
// when that leaves it empty.
std::optional<std::string> trimmed_optional_text(const std::optional<std::string>& value);

// The game version that Mod DB releases are matched against: the trimmed target_game_version when
// it is set and not blank (nothing when it is TARGET_LATEST in any ASCII case), else the detected
// game version as given, else nothing. Nothing means no target: every release is compatible.
std::optional<std::string> effective_target_version(
    const Settings& settings, const std::optional<std::string>& detected_game_version);

}  // namespace tovrin
