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

}  // namespace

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
