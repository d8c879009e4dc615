// Lexical path normalisation and the compare keys of the search paths, for each platform's rules.

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_error.h"
#include "core/mods/search_paths.h"
#include "core/mods/unicode_case.h"
#include "core/text/utf8.h"

namespace tovrin::mods {

namespace {

bool is_separator(char c, Os os) { return c == '/' || (os == Os::Windows && c == '\\'); }

// The cast matters because std::isalpha is undefined for negative values, which bytes above 127
// become where char is signed.
bool has_drive_letter(std::string_view text) {
    return text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]));
}

// The next component starting at `pos`, moving `pos` past it and its separator.
std::string_view next_component(std::string_view text, std::size_t& pos, Os os) {
    // Two separators in a row give an empty component, which normalize_path_lexically skips. While
    // text is left, `pos` moves on by at least one, so the caller's loop ends.
    std::size_t end = pos;
    while (end < text.size() && !is_separator(text[end], os)) ++end;
    const std::string_view component = text.substr(pos, end - pos);
    pos = end < text.size() ? end + 1 : end;
    return component;
}

// A Windows prefix: a drive ("C:") or a network share ("\\server\share"), as written.
std::string windows_prefix(std::string_view text, std::size_t& pos) {
    if (has_drive_letter(text)) {
        pos = 2;
        return std::string(text.substr(0, 2));
    }
    // Exactly two leading separators mark a share. With three or more, the prefix stays empty and
    // the text is taken as an ordinary rooted path.
    if (text.size() > 2 && is_separator(text[0], Os::Windows) &&
        is_separator(text[1], Os::Windows) && !is_separator(text[2], Os::Windows)) {
        pos = 2;
        const std::string_view server = next_component(text, pos, Os::Windows);
        const std::string_view share = next_component(text, pos, Os::Windows);
        // The share's own separator was consumed; step back so that the root is seen.
        if (pos > 0 && pos <= text.size() && is_separator(text[pos - 1], Os::Windows)) --pos;
        return "\\\\" + std::string(server) + "\\" + std::string(share);
    }
    return {};
}

}  // namespace

std::filesystem::path normalize_path_lexically(const std::filesystem::path& path, Os os) {
    const std::string_view text = path.native();
    std::size_t pos = 0;
    const std::string prefix = os == Os::Windows ? windows_prefix(text, pos) : std::string();
    // Tested after the prefix, so "C:\Mods" is rooted while "C:Mods" is not and comes out without
    // a separator after the drive.
    const bool rooted = pos < text.size() && is_separator(text[pos], os);
    const char separator = os == Os::Windows ? '\\' : '/';

    // These views point into the text of `path`, so they're valid only while it is unchanged.
    std::vector<std::string_view> names;
    while (pos < text.size()) {
        const std::string_view component = next_component(text, pos, os);
        if (component.empty() || component == ".") continue;
        // With no name left to remove, ".." vanishes, even in a relative path:
        // "/data/./a/../Mods/" becomes "/data/Mods", and "../Mods" becomes "Mods".
        if (component == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.push_back(component);
    }

    std::string out = prefix;
    if (rooted) out += separator;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += separator;
        out += names[i];
    }
    return std::filesystem::path(out);
}

// Dots and doubled separators aren't resolved here, so build_mod_search_paths normalises each
// folder before asking for its key.
std::string path_compare_key(const std::filesystem::path& path, Os os) {
    std::string text = reversible_utf8(path.native());
    switch (os) {
        case Os::Windows:
            for (char& c : text) {
                if (c == '\\') c = '/';
            }
            return lower_case_full(text);
        case Os::Macos:
            return lower_case_full(text);
        case Os::Linux:
            return text;
    }
    // Reached only if `os` holds none of the three listed values.
    return text;
}

}  // namespace tovrin::mods
