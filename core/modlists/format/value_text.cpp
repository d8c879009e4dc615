/*
 * Reads text members through one trimming step; the overloads taking a key look the member up and
 * pass it on to those taking a picked member.
 */
#include "core/modlists/format/value_text.h"

#include "core/text/white_space.h"

namespace tovrin::modlists {

// Absent, non-text and blank members all give the same empty view, so callers cannot tell them
// apart.
std::string_view trimmed_text_view(const std::optional<json::Value>& member) {
    if (!member || !member->is_string()) return {};
    return trim_white_space(member->get_string());
}

std::optional<std::string> trimmed_text_field(const std::optional<json::Value>& member) {
    const std::string_view trimmed = trimmed_text_view(member);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::string_view trimmed_text_view(json::Value object, std::string_view key) {
    return trimmed_text_view(object.find(key));
}

std::optional<std::string> trimmed_text_field(json::Value object, std::string_view key) {
    return trimmed_text_field(object.find(key));
}

}  // namespace tovrin::modlists
