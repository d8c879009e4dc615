// The previous version's theme palette entries turned into CSS: colours from "#RRGGBB",
// "RRGGBB" or "AARRGGBB" text, and palette keys into CSS variable names. Pure functions; any
// thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

// The colour as CSS: trimmed, leading "#" removed, then 6 hexadecimal digits give "#rrggbb";
// 8 give "#rrggbb" when the alpha AA is FF and "rgba(R, G, B, A)" otherwise, A = AA/255 with
// three decimals. Nothing for any other text.
std::optional<std::string> legacy_palette_colour(std::string_view text);

// The key as a CSS variable name: split at ".", the pieces joined by "-" after "--"; inside each
// piece a capital after a lower-case letter or digit gets a "-" before it, and ASCII capitals
// become lower case ("Window.BackgroundColor" gives "--window-background-color").
std::string legacy_palette_name(std::string_view key);

}  // namespace tovrin
