// Mod ids made from names, for manifests without a `modid` and for unreadable mods.

#include "core/mods/manifest.h"
#include "core/mods/unicode_case.h"
#include "core/text/utf8.h"

namespace tovrin::mods {

std::string mod_id_from_name(std::string_view name) {
    const std::string text = valid_utf8(name);
    std::string id;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = next_code_point(text, pos);
        // Alphabetic comes first, so a letter-like numeral (Roman numerals) counts as a letter.
        if (is_alphabetic(cp)) {
            append_lower_case(cp, id);
        } else if (is_numeric(cp)) {
            if (id.empty()) id += 'm';  // an id never starts with a digit
            append_utf8(id, cp);
        }
    }
    return id.empty() ? "mod" : id;
}

}  // namespace tovrin::mods
