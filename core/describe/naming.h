// Names as the page sees them: a snake_case command or argument name in lower camel case.
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace tovrin {

// Every underscore is dropped and the letter after it upper-cased (ASCII only); the first word
// stays as it is: "mod_id" → "modId", "list_mods" → "listMods", "path" → "path".
std::string lower_camel_case(std::string_view snake_case);

}  // namespace tovrin
