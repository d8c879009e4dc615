// Whether two paths name the same place: a lexical comparison first, then the canonical forms.

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "core/fsutil.h"

namespace tovrin {

namespace {

bool is_separator(char c, Os os) { return c == '/' || (os == Os::Windows && c == '\\'); }

bool same_lexically(const std::filesystem::path& a, const std::filesystem::path& b, Os os) {
    return path_comparison_key(a, os) == path_comparison_key(b, os);
}

}  // namespace

std::string path_comparison_key(const std::filesystem::path& path, Os os) {
    return path_comparison_key(path, os, LeadingDot::Ignored);
}

std::string path_comparison_key(const std::filesystem::path& path, Os os, LeadingDot leading_dot) {
    std::string_view text = path.native();
    std::string key;
    if (os == Os::Windows && text.size() >= 2 && text[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(text[0]))) {
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
        key += ':';
        text.remove_prefix(2);
    }
    std::size_t leading = 0;
    while (leading < text.size() && is_separator(text[leading], os)) ++leading;
    // On Windows two or more leading separators start a network path (\\server\share), which
    // differs from a path on the current drive's root; the POSIX systems treat them all as one.
    if (leading >= 2 && os == Os::Windows)
        key += "//";
    else if (leading >= 1)
        key += "/";
    text.remove_prefix(leading);

    // Only a relative path can start with a "." component; after a root it is just a step.
    bool at_start = leading == 0 && leading_dot == LeadingDot::Counts;
    bool first = true;
    while (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() && !is_separator(text[end], os)) ++end;
        const std::string_view component = text.substr(0, end);
        const bool counts = !component.empty() && (component != "." || at_start);
        at_start = false;
        if (counts) {
            if (!first) key += '/';
            key += component;
            first = false;
        }
        text.remove_prefix(end < text.size() ? end + 1 : end);
    }
    return key;
}

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b, Os os) {
    if (same_lexically(a, b, os)) return true;
    std::error_code error;
    const auto canonical_a = std::filesystem::canonical(a, error);
    if (error) return false;
    const auto canonical_b = std::filesystem::canonical(b, error);
    if (error) return false;
    return same_lexically(canonical_a, canonical_b, current_os());
}

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    return same_path(a, b, current_os());
}

}  // namespace tovrin
