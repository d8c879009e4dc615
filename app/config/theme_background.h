// The colour the window shows before the page has drawn anything: the page background of the
// saved theme, so that the first frame already has the colour the page will paint and the start
// shows no flash of another colour.
//
// The colours are those of the page's style sheet (ui/src/styles/palette.css, the
// `--palette-base-surface-shadowed` of each theme; a test holds the two together). The custom
// theme uses the player's own palette entry when it has one, else the default theme's colour;
// an unknown theme counts as the default one, as the page counts it. Pure; any thread.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tovrin::app {

// The page's background palette entry, which a custom palette may set.
inline constexpr std::string_view page_background_entry = "--palette-base-surface-shadowed";

// A CSS colour text: "#rrggbb" for the built-in themes, the palette's own text for a custom one.
std::string theme_background(std::string_view theme,
                             const std::map<std::string, std::string>& custom_palette);

}  // namespace tovrin::app
