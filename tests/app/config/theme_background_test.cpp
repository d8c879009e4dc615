// The window's colour before the page draws: each theme's page background as the page's style
// sheet gives it (read from the style sheet itself, so the two cannot drift apart), and the
// custom palette's own entry.
#include "app/config/theme_background.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

// The page background a theme's block of palette.css sets ("" for the root block: darkVs).
std::string style_sheet_background(const std::string& theme) {
    std::ifstream file(std::string(TOVRIN_SOURCE_DIR) + "/ui/src/styles/palette.css");
    std::stringstream text;
    text << file.rdbuf();
    const std::string selector =
        theme.empty() ? ":root {" : ":root[data-theme=\"" + theme + "\"] {";
    const std::string css = text.str();
    const auto block = css.find(selector);
    if (block == std::string::npos) return "no block";
    const auto end = css.find('}', block);
    const std::string body = css.substr(block, end - block);
    std::smatch match;
    if (!std::regex_search(body, match, std::regex("--palette-base-surface-shadowed:\\s*([^;]+);")))
        return "no entry";
    return match[1];
}

TEST(ThemeBackground, EachThemeHasTheStyleSheetsPageBackground) {
    EXPECT_EQ(theme_background("darkVs", {}), style_sheet_background(""));
    EXPECT_EQ(theme_background("dark", {}), style_sheet_background("dark"));
    EXPECT_EQ(theme_background("light", {}), style_sheet_background("light"));
    EXPECT_EQ(theme_background("", {}), "#141b18");         // no setting: the default theme
    EXPECT_EQ(theme_background("neonPink", {}), "#141b18");  // an unknown theme likewise
}

TEST(ThemeBackground, TheCustomThemeTakesThePalettesOwnEntry) {
    const std::map<std::string, std::string> palette{
        {"--palette-base-surface-shadowed", "#102030"}, {"--palette-white", "#eee"}};
    EXPECT_EQ(theme_background("custom", palette), "#102030");
    EXPECT_EQ(theme_background("custom", {{"--palette-base-surface-shadowed", "  "}}), "#141b18");
    EXPECT_EQ(theme_background("custom", {}), "#141b18");
    EXPECT_EQ(theme_background("light", palette), "#f0f2ee");  // only the custom theme uses it
}

}  // namespace
}  // namespace tovrin::app
