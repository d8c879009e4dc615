/*
 * Builds the page's policy as one text and rewrites it when inline scripts need hashes. The
 * rewrite cuts the policy at semicolons, extends or adds a single directive, and joins the pieces
 * again with "; ".
 */
#include "app/config/content_security_policy.h"

#include <vector>

#include <fmt/format.h>

namespace tovrin::app {

namespace {

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Drops parts that are blank after trimming, so "a; ;b;" at ';' gives "a" and "b". The views point
// into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(separator, start);
        const std::string_view part =
            trim(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (!part.empty()) parts.push_back(part);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::string content_security_policy(std::string_view file_host) {
    return fmt::format(
        "default-src 'self'; img-src 'self' data: tovrin: http://tovrin.localhost {}; "
        "style-src 'self' 'unsafe-inline'; connect-src ipc: http://ipc.localhost",
        file_host);
}

std::string policy_with_script_hashes(std::string_view policy,
                                      std::span<const std::string_view> hashes) {
    if (hashes.empty()) return std::string(policy);
    std::string hash_sources;
    for (std::string_view hash : hashes) {
        hash_sources += ' ';
        hash_sources += hash;
    }

    std::vector<std::string> directives;
    std::string default_sources;
    bool has_script_src = false;
    for (std::string_view directive : split(policy, ';')) {
        // split() returned no blank directive, so there is at least one word and front() is valid.
        const std::vector<std::string_view> words = split(directive, ' ');
        std::string text(directive);
        if (words.front() == "script-src") {
            has_script_src = true;
            text += hash_sources;
        } else if (words.front() == "default-src") {
            for (std::size_t i = 1; i < words.size(); ++i) {
                // 'none' means no source at all and has no effect beside other sources, so it must
                // not travel with the hashes.
                if (words[i] == "'none'") continue;
                default_sources += ' ';
                default_sources += words[i];
            }
        }
        directives.push_back(std::move(text));
    }
    // A script-src directive replaces default-src for scripts, so the default sources must be
    // repeated in it. With "default-src 'self'" and the hash 'sha256-X' the added directive is
    // "script-src 'self' 'sha256-X'".
    if (!has_script_src) directives.push_back("script-src" + default_sources + hash_sources);

    std::string joined;
    for (const std::string& directive : directives) {
        if (!joined.empty()) joined += "; ";
        joined += directive;
    }
    return joined;
}

}  // namespace tovrin::app
