// The inline scripts of an HTML page and their content-security-policy hashes, for the front-end
// embedder: the shell adds these hashes to the policy it sends with the page, so the page's own
// inline scripts run and nothing else inline does.
//
// A deliberately small scanner, enough for a page our own build writes: comments are skipped,
// attribute values may be quoted with ' or ", tag and attribute names match without regard to
// ASCII case, and a script's text runs to the first "</script" after its start tag. Scripts with a
// `src` attribute are external and have no text to hash. Header-only so that the embedder and its
// tests share it; pure functions, any thread.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <sodium.h>

namespace tovrin::embed {

namespace detail {

inline bool ascii_iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

inline std::size_t ifind(std::string_view text, std::string_view needle, std::size_t from) {
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (ascii_iequal(text.substr(i, needle.size()), needle)) return i;
    }
    return std::string_view::npos;
}

inline bool is_html_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Scans the start tag that begins at `open` ('<'); returns the position after its '>' (npos when
// the tag never ends) and whether it has an attribute named `src`.
inline std::size_t scan_start_tag(std::string_view html, std::size_t open, bool& has_src) {
    has_src = false;
    std::size_t i = open + 1;
    while (i < html.size() && !is_html_space(html[i]) && html[i] != '>' && html[i] != '/') ++i;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '>') return i + 1;
        if (is_html_space(c) || c == '/') {
            ++i;
            continue;
        }
        const std::size_t name_start = i;
        while (i < html.size() && !is_html_space(html[i]) && html[i] != '=' && html[i] != '>' &&
               html[i] != '/')
            ++i;
        if (ascii_iequal(html.substr(name_start, i - name_start), "src")) has_src = true;
        while (i < html.size() && is_html_space(html[i])) ++i;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && is_html_space(html[i])) ++i;
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const std::size_t close = html.find(html[i], i + 1);
                if (close == std::string_view::npos) return std::string_view::npos;
                i = close + 1;
            } else {
                while (i < html.size() && !is_html_space(html[i]) && html[i] != '>') ++i;
            }
        }
    }
    return std::string_view::npos;
}

}  // namespace detail

// The texts of the page's inline scripts, in document order.
inline std::vector<std::string_view> inline_scripts(std::string_view html) {
    std::vector<std::string_view> scripts;
    std::size_t i = 0;
    while ((i = html.find('<', i)) != std::string_view::npos) {
        if (html.substr(i, 4) == "<!--") {
            const std::size_t end = html.find("-->", i + 4);
            if (end == std::string_view::npos) break;
            i = end + 3;
            continue;
        }
        const bool is_script =
            detail::ascii_iequal(html.substr(i, 7), "<script") && i + 7 < html.size() &&
            (detail::is_html_space(html[i + 7]) || html[i + 7] == '>' || html[i + 7] == '/');
        if (!is_script) {
            ++i;
            continue;
        }
        bool has_src = false;
        const std::size_t body = detail::scan_start_tag(html, i, has_src);
        if (body == std::string_view::npos) break;
        const std::size_t end = detail::ifind(html, "</script", body);
        if (end == std::string_view::npos) break;
        if (!has_src) scripts.push_back(html.substr(body, end - body));
        i = end + 8;
    }
    return scripts;
}

// "'sha256-<44 base64 characters>'" of a script text as the browser hashes it: after the HTML
// parser has turned every CR LF and lone CR into LF.
inline std::string csp_script_hash(std::string_view script) {
    std::string text;
    text.reserve(script.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] == '\r') {
            text.push_back('\n');
            if (i + 1 < script.size() && script[i + 1] == '\n') ++i;
        } else {
            text.push_back(script[i]);
        }
    }
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    char
        base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return std::string("'sha256-") + base64 + "'";
}

}  // namespace tovrin::embed
