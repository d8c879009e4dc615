/*
 * Chooses the window's first colour from the theme name, with the player's palette consulted
 * before the built-in table.
 */
#include "app/config/theme_background.h"

#include <array>
#include <utility>

namespace tovrin::app {

namespace {

constexpr std::string_view default_theme_background = "#141b18";  // darkVs

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> builtin_backgrounds{{
    {"darkVs", default_theme_background},
    {"dark", "#18191d"},
    {"light", "#f0f2ee"},
}};

bool is_blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::string theme_background(std::string_view theme,
                             const std::map<std::string, std::string>& custom_palette) {
    if (theme == "custom") {
        const auto own = custom_palette.find(std::string(page_background_entry));
        // The player's text is returned as it stands, without a check that it is a colour. A
        // missing or blank entry falls through: "custom" is not in the table, so the result is
        // "#141b18".
        if (own != custom_palette.end() && !is_blank(own->second)) return own->second;
    }
    for (const auto& [name, colour] : builtin_backgrounds) {
        if (name == theme) return std::string(colour);
    }
    return std::string(default_theme_background);
}

}  // namespace tovrin::app
