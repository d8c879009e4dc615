// File names from free text.

#include "core/fsutil.h"
#include "core/text/white_space.h"
#include "core/text/utf8.h"

namespace tovrin {

namespace {

bool is_forbidden_in_file_name(char32_t cp) {
    switch (cp) {
        case U'"':
        case U'*':
        case U'/':
        case U':':
        case U'<':
        case U'>':
        case U'?':
        case U'\\':
        case U'|':
            return true;
        default:
            return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
    }
}

}  // namespace

std::string sanitize_file_name(std::string_view name, std::string_view fallback) {
    const std::string_view trimmed = trim_white_space(name);
    std::string cleaned;
    cleaned.reserve(trimmed.size());
    for (std::size_t pos = 0; pos < trimmed.size();) {
        const char32_t cp = next_code_point(trimmed, pos);
        if (is_forbidden_in_file_name(cp))
            cleaned += '_';
        else
            append_utf8(cleaned, cp);
    }
    // White space is trimmed before the dots are removed and not again after, so "a. ." keeps
    // its blank: "a. ".
    std::string_view result = trim_white_space(cleaned);
    while (!result.empty() && result.back() == '.') result.remove_suffix(1);
    if (result.empty()) return std::string(fallback);
    return std::string(result);
}

}  // namespace tovrin
