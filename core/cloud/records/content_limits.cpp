/*
 * Checks a modlist's content against the character rules and the length limits of online lists.
 * Both checks go through the top-level texts first and the mods after them, and stop at the first
 * breach with a message for the player. Neither checks the shape of the content: a missing member
 * or one of another type passes. The character check sees mod ids and versions as they stand,
 * while the length check trims them first.
 */
#include "core/cloud/records/content_limits.h"

#include <array>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

#include "core/modlists/format/value_text.h"

namespace tovrin::cloud {

namespace {

using json::Value;
// A list's mods are many: their texts are seen in place, not copied.
using modlists::trimmed_text_view;

// The member `key` of `object` when it is a text.
std::optional<std::string_view> text_member(Value object, std::string_view key) {
    // The view points into the parsed content, so it may be used only as long as that content
    // lives.
    const auto member = object.find(key);
    if (!member || !member->is_string()) return std::nullopt;
    return member->get_string();
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. An "é" is
// the bytes C3 A9: C3 counts, A9 doesn't, so its length is 1.
std::size_t char_count(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

bool has_control_character(std::string_view text, bool multi_line) {
    for (const char c : text) {
        // Without the cast, a platform with signed char would see the bytes of non-ASCII letters
        // as negative, below 0x20, and take them for control characters.
        if (static_cast<unsigned char>(c) >= 0x20) continue;
        if (multi_line && (c == '\t' || c == '\n' || c == '\r')) continue;
        return true;
    }
    return false;
}

// Whether `text` holds only ASCII letters and digits and the characters of `punctuation`.
bool only_characters_of(std::string_view text, std::string_view punctuation) {
    for (const char c : text) {
        const bool alphanumeric =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric && punctuation.find(c) == std::string_view::npos) return false;
    }
    return true;
}

// Whether the element's `modId` or `version`, when a text, keeps to the characters of its kind.
bool mod_characters_fit(Value mod) {
    const auto id = text_member(mod, "modId");
    const auto version = text_member(mod, "version");
    // only_characters_of passes an empty text, so an empty id is refused here by its own test,
    // while an empty version passes. An id or version that is missing or no text passes too.
    const bool id_fits = !id || (!id->empty() && only_characters_of(*id, "._-"));
    return id_fits && (!version || only_characters_of(*version, "._+-"));
}

}  // namespace

std::optional<std::string> content_character_breach(Value content) {
    struct Text {
        const char* key;
        const char* label;
    };
    // Where a text can stand under either of two keys, both are listed with the same label, so the
    // message reads the same whichever key held it.
    static constexpr Text texts[] = {
        {"name", "The name"},
        {"description", "The description"},
        {"uploader", "The player name"},
        {"uploaderName", "The player name"},
        {"gameVersion", "The game version"},
        {"vsVersion", "The game version"},
        {"icon", "The icon"},
        {"iconColor", "The icon colour"},
        {"version", "The version"},
    };
    if (!content.is_object()) return std::nullopt;
    for (const auto& text : texts) {
        const auto value = text_member(content, text.key);
        // The key is wrapped in a string_view to compare its characters; comparing the bare
        // pointer with the literal would compare addresses.
        if (value && has_control_character(*value, std::string_view(text.key) == "description"))
            return fmt::format("{} can't hold control characters in an online modlist.", text.label);
    }
    const auto mods = content.find("mods");
    if (!mods || !mods->is_array()) return std::nullopt;
    for (const Value mod : mods->elements()) {
        // Elements that are no objects are passed over, not reported.
        if (mod.is_object() && !mod_characters_fit(mod))
            return fmt::format(
                "The mod id or version of \"{}\" can't be published: mod ids hold only letters, "
                "digits, \".\", \"-\" and \"_\", versions also \"+\".",
                trimmed_text_view(mod, "modId"));
    }
    return std::nullopt;
}

std::optional<std::string> content_limit_breach(Value content) {
    struct Limit {
        const char* label;
        std::size_t most;
    };
    // Looked up in one pass: every listed record is measured before it is read.
    static constexpr std::array<std::string_view, 8> keys = {
        "name", "description", "uploader", "gameVersion", "vsVersion", "icon", "iconColor", "mods"};
    // Entry i is the limit for entry i of `keys`, so both must keep the same order. "mods" has no
    // entry here and must stay last in `keys`, as it is fetched with members.back() below.
    static constexpr Limit limits[] = {
        {"The name", 100},         {"The description", 1000}, {"The player name", 64},
        {"The game version", 32},  {"The game version", 32},  {"The icon", 64},
        {"The icon colour", 64},
    };
    if (!content.is_object()) return std::nullopt;
    const auto members = modlists::pick_members(content, keys);
    for (std::size_t i = 0; i < std::size(limits); ++i) {
        const auto& member = members[i];
        // The limit itself is allowed: a name of 100 characters passes and one of 101 is refused.
        if (member && member->is_string() && char_count(member->get_string()) > limits[i].most)
            return fmt::format("{} is too long for an online modlist (at most {} characters).",
                               limits[i].label, limits[i].most);
    }
    const auto& mods = members.back();
    if (!mods || !mods->is_array()) return std::nullopt;
    // Tested before the loop, so an oversized list is refused without a walk through its mods. The
    // message spells out the number and has to change together with most_online_mods.
    if (mods->size() > most_online_mods)
        return std::string("An online modlist can hold at most 9,999 mods.");
    static constexpr std::array<std::string_view, 2> mod_keys = {"modId", "version"};
    for (const Value mod : mods->elements()) {
        const auto [id_member, version_member] = modlists::pick_members(mod, mod_keys);
        const auto id = modlists::trimmed_text_view(id_member);
        const auto version = modlists::trimmed_text_view(version_member);
        // White space around an id or version doesn't count towards its length, as both were
        // trimmed above.
        if (char_count(id) > 100 || char_count(version) > 50)
            return fmt::format("The mod id or version of \"{}\" is too long for an online modlist.",
                               id);
    }
    return std::nullopt;
}

}  // namespace tovrin::cloud
