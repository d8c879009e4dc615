/*
 * Works on settings held in memory and leaves saving to the caller. One part mirrors the active
 * profile into the stored ones, another puts a text into a list or takes it out. Choosing the
 * target version builds on the trimming, so a blank text counts as unset.
 */
#include "core/settings/settings_edit.h"

#include <algorithm>

#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin {

void store_active_profile(Settings& settings) {
    // The values are matched to the members of Profile by position. Four of them share one type,
    // so reordering those members would mix them up without a compile error.
    Profile active{settings.active_profile, settings.game_directory, settings.data_directory,
                   settings.target_game_version, settings.custom_shortcut_path};
    const auto stored = std::find_if(settings.profiles.begin(), settings.profiles.end(),
                                     [&](const Profile& p) { return p.name == active.name; });
    if (stored != settings.profiles.end()) {
        *stored = std::move(active);
    } else {
        settings.profiles.push_back(std::move(active));
    }
}

void set_lowercase_member(std::vector<std::string>& list, std::string_view text, bool on) {
    std::erase_if(
        list, [&](const std::string& entry) { return equals_ignoring_ascii_case(entry, text); });
    if (!on) return;
    list.push_back(ascii_lowercase(text));
    // std::string compares char_traits<char>, which orders bytes as unsigned: byte order.
    std::sort(list.begin(), list.end());
}

std::optional<std::string> trimmed_optional_text(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    const std::string_view trimmed = trim_white_space(*value);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::optional<std::string> effective_target_version(
    const Settings& settings, const std::optional<std::string>& detected_game_version) {
    if (const auto target = trimmed_optional_text(settings.target_game_version)) {
        // " Latest " gives nothing even when a game version was detected.
        if (equals_ignoring_ascii_case(*target, TARGET_LATEST)) return std::nullopt;
        return target;
    }
    return detected_game_version;
}

}  // namespace tovrin
