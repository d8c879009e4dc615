#include "core/environment/path_dedupe.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tovrin {

namespace {

bool is_separator(char c, Os os) { return c == '/' || (os == Os::Windows && c == '\\'); }

// The root (a lower-cased drive letter on Windows, then "/" for a rooted path, or "//" for a
// Windows network path) and the components that matter, joined by "/".
std::string comparison_key(std::string_view text, Os os) {
    std::string key;
    if (os == Os::Windows && text.size() >= 2 && text[1] == ':' &&
        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
        key += static_cast<char>(text[0] | 0x20);
        key += ':';
        text.remove_prefix(2);
    }
    std::size_t leading = 0;
    while (leading < text.size() && is_separator(text[leading], os)) ++leading;
    if (leading >= 2 && os == Os::Windows)
        key += "//";
    else if (leading >= 1)
        key += "/";
    text.remove_prefix(leading);

    bool first = true;
    while (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() && !is_separator(text[end], os)) ++end;
        const std::string_view component = text.substr(0, end);
        if (!component.empty() && component != ".") {
            if (!first) key += '/';
            key += component;
            first = false;
        }
        text.remove_prefix(end < text.size() ? end + 1 : end);
    }
    return key;
}

}  // namespace

std::vector<std::filesystem::path> dedupe_paths(const std::vector<std::filesystem::path>& paths,
                                                Os os) {
    std::vector<std::filesystem::path> kept;
    std::vector<std::string> keys;
    for (const auto& path : paths) {
        std::string key = comparison_key(path.native(), os);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(std::move(key));
        kept.push_back(path);
    }
    return kept;
}

}  // namespace tovrin
