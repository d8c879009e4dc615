/*
 * Picks the embedded file for a request path and builds, by plain text search, the two things an
 * HTML answer needs: the page text with a script put in, and the policy value that lets this
 * script run. Both must be given the same nonce, or the browser refuses the script. Nothing is
 * kept between calls.
 */
#include "tools/devtool/serve_page.h"

#include <cctype>
#include <vector>

#include "app/config/content_security_policy.h"
#include "app/config/moddb_configuration.h"

namespace tovrin::devtool {

namespace {

// std::tolower is undefined for negative values, so a char above 0x7f goes through unsigned char
// first.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Where the content of the head element starts: just after "<head …>"; npos when there is none.
std::size_t head_content_start(std::string_view html) {
    constexpr std::string_view tag = "<head";
    // Stopping while one more character is left keeps the read of `after` inside the text. That
    // character tells the tags apart: "<header>" has 'e' there and is passed over, "<head>" at the
    // start has '>' at index 5 and gives 6.
    for (std::size_t at = 0; at + tag.size() < html.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < tag.size() && same; ++i) same = lower(html[at + i]) == tag[i];
        const char after = html[at + tag.size()];
        if (!same || !(after == '>' || std::isspace(static_cast<unsigned char>(after)))) continue;
        const std::size_t end = html.find('>', at + tag.size());
        return end == std::string_view::npos ? end : end + 1;
    }
    return std::string_view::npos;
}

// `policy` with `source` added to the directive `name`, or that directive added at the end.
std::string with_source(std::string_view policy, std::string_view name, std::string_view source) {
    std::string result;
    bool found = false;
    std::size_t start = 0;
    while (start < policy.size()) {
        std::size_t end = policy.find(';', start);
        if (end == std::string_view::npos) end = policy.size();
        std::string_view directive = policy.substr(start, end - start);
        while (!directive.empty() && directive.front() == ' ') directive.remove_prefix(1);
        while (!directive.empty() && directive.back() == ' ') directive.remove_suffix(1);
        if (!directive.empty()) {
            if (!result.empty()) result += "; ";
            result += directive;
            // The whole first word is compared, so adding to "script-src" leaves "script-src-elem"
            // alone. For "connect-src", "a b; connect-src c" becomes "a b; connect-src c 'self'".
            const std::string_view first = directive.substr(0, directive.find(' '));
            if (first == name) {
                result += ' ';
                result += source;
                found = true;
            }
        }
        start = end + 1;
    }
    if (!found) {
        if (!result.empty()) result += "; ";
        result += std::string(name) + " " + std::string(source);
    }
    return result;
}

}  // namespace

const app::EmbeddedFile* served_page_file(const app::EmbeddedFiles& files, std::string_view path) {
    if (path.empty() || path == "/") return files.find("/index.html");
    // An exact match comes first, so a file without an extension is still served as itself.
    // Otherwise "/mods/42" falls to the entry page, while a missing "/a/b.js" gives null rather
    // than HTML in place of a script.
    if (const app::EmbeddedFile* file = files.find(path)) return file;
    const std::string_view last = path.substr(path.rfind('/') + 1);
    if (last.find('.') == std::string_view::npos) return files.find("/index.html");
    return nullptr;
}

bool is_page_document(const app::EmbeddedFile& file) {
    return file.content_type.starts_with("text/html");
}

std::string with_shim(std::string_view html, std::string_view script, std::string_view nonce) {
    std::string tag = "<script nonce=\"" + std::string(nonce) + "\">";
    tag += script;
    tag += "</script>";
    std::size_t at = head_content_start(html);
    if (at == std::string_view::npos) at = 0;
    std::string page(html.substr(0, at));
    page += tag;
    page += html.substr(at);
    return page;
}

std::string serve_page_policy(std::span<const std::string_view> inline_script_hashes,
                              std::string_view nonce) {
    // The nonce joins "script-src" exactly as the hashes do, so it goes in with them.
    std::vector<std::string_view> script_sources(inline_script_hashes.begin(),
                                                 inline_script_hashes.end());
    // The list holds views, so this string needs a name: a temporary would be gone before the
    // policy is built.
    const std::string nonce_source = "'nonce-" + std::string(nonce) + "'";
    script_sources.push_back(nonce_source);
    const std::string policy =
        app::policy_with_script_hashes(app::content_security_policy(app::moddb_file_host_address()), script_sources);
    return with_source(policy, "connect-src", "'self'");
}

}  // namespace tovrin::devtool
