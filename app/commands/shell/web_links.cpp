/*
 * Decides which texts may go to the browser and brings them into the form that is opened. Both
 * link builders trim first and then ask is_web_link about the very text they return, so a prefix
 * added here is checked too.
 */
#include "app/commands/shell/web_links.h"

#include "core/text/white_space.h"

namespace tovrin::app {

namespace {

constexpr std::size_t shortest_website_link = 9;

// A C0 control or DEL as one byte, or a C1 control (U+0080 to U+009F: 0xC2 0x80 to 0xC2 0x9F).
bool holds_control_character(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
        // In UTF-8 the byte 0xC2 only ever starts a two-byte character, so looking one byte ahead
        // is enough: 0xC2 0x85 is refused, 0xC2 0xA0 is not.
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

}  // namespace

bool is_web_link(std::string_view link) {
    const bool web_scheme = link.starts_with("https://") || link.starts_with("http://");
    return web_scheme && !holds_control_character(link);
}

Result<std::string, std::string> url_to_open(std::string_view url) {
    const std::string_view trimmed = trim_white_space(url);
    if (!is_web_link(trimmed)) return Err{std::string(only_web_links_text)};
    return std::string(trimmed);
}

Result<std::string, std::string> mod_website_link(const std::optional<std::string>& website) {
    const std::string_view trimmed = website ? trim_white_space(*website) : std::string_view{};
    std::string link(trimmed);
    // A bare name of 3 bytes grows to 11 and passes; a blank website becomes the 8-byte prefix and
    // fails below. Text with another scheme keeps it and fails is_web_link.
    if (trimmed.find("://") == std::string_view::npos) link = "https://" + link;
    if (!is_web_link(link) || link.size() < shortest_website_link) {
        return Err{std::string(no_website_link_text)};
    }
    return link;
}

}  // namespace tovrin::app
