// Which texts the manager opens as web links: the rules of `open_url` and of a mod's website.
//
// A web link begins with "https://" or "http://", written exactly so (a scheme in capitals does
// not count), and holds no control character (U+0000 to U+001F, U+007F to U+009F): the link goes
// to the desktop's handler for its scheme, so nothing that is not plainly a web address may pick
// another handler or smuggle a line break into what the handler is given. Nothing else of the
// address is checked. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace tovrin::app {

inline constexpr std::string_view only_web_links_text = "Only web links can be opened.";
inline constexpr std::string_view no_website_link_text = "This mod has no website link.";

// Whether `link` is a web link by the rules above.
bool is_web_link(std::string_view link);

// The link `open_url` opens for `url`: the text without white space at either end, when that is
// a web link ("http://" alone is one); else fails with only_web_links_text.
Result<std::string, std::string> url_to_open(std::string_view url);

// The link of a mod's website: the text without white space at either end (absent counts as
// empty), as it stands when it contains "://", else with "https://" in front. Fails with
// no_website_link_text unless that is a web link of at least 9 bytes, so an absent or blank
// website (giving "https://" alone) has none.
Result<std::string, std::string> mod_website_link(const std::optional<std::string>& website);

}  // namespace tovrin::app
