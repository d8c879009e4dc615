/*
 * Switches, renames and deletes game profiles by editing the settings in place. The public entry
 * point dispatches on the kind of change, and each handler returns either nothing or a refusal
 * text. Switch and rename validate the new name first, then save the live top-level values into
 * the active profile's entry, and only then search the list. Delete works on the list alone and
 * leaves the top-level values as they are.
 */
#include "core/profiles/profile_change.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/settings/settings_edit.h"
#include "core/text/echo.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin {

namespace {

// Why a trimmed new name is refused before any change, if it is.
std::optional<std::string> new_name_refusal(std::string_view name) {
    if (name.empty()) return std::string(profile_name_missing_text);
    // A text never has more characters than bytes, so the cheap byte test spares short names the
    // count. Sixty two-byte letters make 120 bytes, are then counted as 60 characters, and pass.
    if (name.size() > most_profile_name_chars && char_count(name) > most_profile_name_chars)
        return std::string(profile_name_too_long_text);
    return std::nullopt;
}

std::optional<std::string> switch_profile(const SwitchProfile& change, Settings& settings) {
    const std::string name(trim_white_space(change.name));
    if (auto refused = new_name_refusal(name)) return refused;
    // Must precede the search: a switch to the profile that is already active would otherwise load
    // its old stored values over the live ones.
    store_active_profile(settings);

    auto& profiles = settings.profiles;
    const auto found = std::find_if(profiles.begin(), profiles.end(), [&](const Profile& p) {
        return equals_ignoring_ascii_case(p.name, name);
    });
    // A copy, not a reference, because the push_back below may move the list's elements. It keeps
    // the stored spelling, so asking for "modded" when "Modded" exists activates "Modded" and adds
    // nothing. A new profile starts with its other members empty.
    const Profile target = found != profiles.end() ? *found : Profile{name, {}, {}, {}, {}};
    const bool listed = std::any_of(profiles.begin(), profiles.end(),
                                    [&](const Profile& p) { return p.name == target.name; });
    if (!listed) profiles.push_back(target);

    settings.active_profile = target.name;
    settings.game_directory = target.game_directory;
    settings.data_directory = target.data_directory;
    settings.target_game_version = target.target_game_version;
    settings.custom_shortcut_path = target.custom_shortcut_path;
    return std::nullopt;
}

std::optional<std::string> rename_profile(const RenameProfile& change, Settings& settings) {
    const std::string to(trim_white_space(change.to));
    if (auto refused = new_name_refusal(to)) return refused;
    store_active_profile(settings);

    auto& profiles = settings.profiles;
    // The entry being renamed does not block itself, so "Main" may become "MAIN".
    const bool taken = std::any_of(profiles.begin(), profiles.end(), [&](const Profile& p) {
        return equals_ignoring_ascii_case(p.name, to) &&
               !equals_ignoring_ascii_case(p.name, change.from);
    });
    if (taken) return profile_name_taken_text(to);

    // This match is exact, unlike the one above: renaming from "main" when the entry is "Main"
    // ends as a missing profile.
    const auto entry = std::find_if(profiles.begin(), profiles.end(),
                                    [&](const Profile& p) { return p.name == change.from; });
    if (entry == profiles.end()) return std::string(profile_missing_text);
    entry->name = to;
    // The active profile is known by its name, so that name has to follow the entry's.
    if (settings.active_profile == change.from) settings.active_profile = to;
    return std::nullopt;
}

std::optional<std::string> delete_profile(const DeleteProfile& change, Settings& settings) {
    if (change.name == settings.active_profile) return std::string(active_profile_delete_text);
    // A name that matches no entry erases nothing and still counts as accepted.
    std::erase_if(settings.profiles, [&](const Profile& p) { return p.name == change.name; });
    return std::nullopt;
}

}  // namespace

std::string profile_name_taken_text(std::string_view name) {
    return fmt::format("There's already a profile called \"{}\".", name);
}

std::optional<std::string> apply_profile_change(const ProfileChange& change, Settings& settings) {
    struct Apply {
        Settings& settings;
        std::optional<std::string> operator()(const SwitchProfile& c) const {
            return switch_profile(c, settings);
        }
        std::optional<std::string> operator()(const RenameProfile& c) const {
            return rename_profile(c, settings);
        }
        std::optional<std::string> operator()(const DeleteProfile& c) const {
            return delete_profile(c, settings);
        }
    };
    // The overload is picked by the alternative held, so a new kind of change does not compile
    // until Apply handles it.
    return std::visit(Apply{settings}, change);
}

}  // namespace tovrin
