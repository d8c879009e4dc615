// ProfileChange: switching to a game profile (creating it when the name is new), renaming one,
// or deleting one, applied to a copy of the settings.
//
// The active profile's values live at the top level of the settings (game and data folder,
// target game version, custom shortcut); a switch or rename first stores them into the active
// profile's entry of `profiles` (store_active_profile), and a switch then copies the target's
// stored values to the top level. Names are compared exactly (byte for byte) or ignoring ASCII
// letter case, as each step says; `switch` and `rename` trim the new name, `delete` and the
// `from` of a rename are taken as given. A new name longer than most_profile_name_chars is
// refused before anything changes.
//
// apply_profile_change ends either accepted or with a refusal text. What the steps before a
// refusal did stays in the settings (a refused rename has already stored the active profile),
// because the caller saves them either way. Pure; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/describe/describe.h"
#include "core/settings/settings.h"

namespace tovrin {

struct SwitchProfile {
    std::string name;
};
struct RenameProfile {
    std::string from;
    std::string to;
};
struct DeleteProfile {
    std::string name;
};
using ProfileChange = std::variant<SwitchProfile, RenameProfile, DeleteProfile>;

inline constexpr std::string_view profile_name_missing_text = "Give the profile a name.";
inline constexpr std::string_view profile_missing_text = "That profile doesn't exist.";
// A new name (switch or rename), trimmed, may have at most this many characters, as an online
// modlist's name: the settings keep every profile and every environment reply carries them.
inline constexpr std::size_t most_profile_name_chars = 100;
inline constexpr std::string_view profile_name_too_long_text =
    "The profile name is too long (at most 100 characters).";
inline constexpr std::string_view active_profile_delete_text =
    "Switch to another profile before deleting this one.";

// "There's already a profile called \"{}\"." with `name`.
std::string profile_name_taken_text(std::string_view name);

// Applies `change` to `settings`; the refusal text when the change was refused.
std::optional<std::string> apply_profile_change(const ProfileChange& change, Settings& settings);

template <>
inline constexpr auto describe<ProfileChange> = desc::tagged_union(
    "ProfileChange", desc::doc("A change to the game profiles."), "action",
    desc::alternative<SwitchProfile>(
        "switch", desc::doc("Switch to a profile, creating it when no profile has that name."),
        desc::field("name", &SwitchProfile::name)),
    desc::alternative<RenameProfile>("rename", desc::field("from", &RenameProfile::from),
                                     desc::field("to", &RenameProfile::to)),
    desc::alternative<DeleteProfile>("delete", desc::field("name", &DeleteProfile::name)));

}  // namespace tovrin
