#include "core/cloud/records/content_limits.h"

#include <string_view>

#include <fmt/format.h>

namespace tovrin::cloud {

namespace {

// A list's mods are many: their texts are seen in place, not copied.
using json::trimmed_json_string_view;

std::size_t char_count(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

bool has_control_character(std::string_view text, bool multi_line) {
    for (const char c : text) {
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
bool mod_characters_fit(const json::Json& mod) {
    const auto id = mod.find("modId");
    const auto version = mod.find("version");
    const bool id_fits = id == mod.end() || !id->is_string() ||
                         (!id->get_ref<const std::string&>().empty() &&
                          only_characters_of(id->get_ref<const std::string&>(), "._-"));
    return id_fits && (version == mod.end() || !version->is_string() ||
                       only_characters_of(version->get_ref<const std::string&>(), "._+-"));
}

}  // namespace

std::optional<std::string> content_character_breach(const json::Json& content) {
    struct Text {
        const char* key;
        const char* label;
    };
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
        const auto it = content.find(text.key);
        if (it != content.end() && it->is_string() &&
            has_control_character(it->get_ref<const std::string&>(),
                                  std::string_view(text.key) == "description"))
            return fmt::format("{} can't hold control characters in an online modlist.", text.label);
    }
    const auto mods = content.find("mods");
    if (mods == content.end() || !mods->is_array()) return std::nullopt;
    for (const auto& mod : *mods) {
        if (mod.is_object() && !mod_characters_fit(mod))
            return fmt::format(
                "The mod id or version of \"{}\" can't be published: mod ids hold only letters, "
                "digits, \".\", \"-\" and \"_\", versions also \"+\".",
                trimmed_json_string_view(mod, "modId"));
    }
    return std::nullopt;
}

std::optional<std::string> content_limit_breach(const json::Json& content) {
    struct Limit {
        const char* key;
        const char* label;
        std::size_t most;
    };
    static constexpr Limit limits[] = {
        {"name", "The name", 100},          {"description", "The description", 1000},
        {"uploader", "The player name", 64}, {"gameVersion", "The game version", 32},
        {"vsVersion", "The game version", 32}, {"icon", "The icon", 64},
        {"iconColor", "The icon colour", 64},
    };
    if (!content.is_object()) return std::nullopt;
    for (const auto& limit : limits) {
        const auto it = content.find(limit.key);
        if (it != content.end() && it->is_string() &&
            char_count(it->get_ref<const std::string&>()) > limit.most)
            return fmt::format("{} is too long for an online modlist (at most {} characters).",
                               limit.label, limit.most);
    }
    const auto mods = content.find("mods");
    if (mods == content.end() || !mods->is_array()) return std::nullopt;
    if (mods->size() > most_online_mods)
        return std::string("An online modlist can hold at most 9,999 mods.");
    for (const auto& mod : *mods) {
        const auto id = trimmed_json_string_view(mod, "modId");
        const auto version = trimmed_json_string_view(mod, "version");
        if (char_count(id) > 100 || char_count(version) > 50)
            return fmt::format("The mod id or version of \"{}\" is too long for an online modlist.",
                               id);
    }
    return std::nullopt;
}

}  // namespace tovrin::cloud
