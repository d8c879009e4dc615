#include "app/logging/secret_redaction.h"

#include <algorithm>
#include <array>
#include <optional>

#include "app/logging/ascii.h"

namespace tovrin::log {

namespace {

constexpr std::array<std::string_view, 10> parameter_names{
    "key",          "auth",          "api_key",  "apikey",  "token",
    "access_token", "refresh_token", "id_token", "idToken", "refreshToken"};

constexpr std::array<std::string_view, 10> member_names{
    "token",         "api_key",      "apiKey",   "access_token", "accessToken",
    "refresh_token", "refreshToken", "id_token", "idToken",      "authorization"};

bool is_one_of(std::string_view name, const auto& names) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view n) { return ascii_iequals(name, n); });
}

bool ends_unquoted_parameter(char c) {
    return c == '&' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' ||
           c == ',' || c == ';' || c == '#' || c == '(' || c == ')' || c == '[' || c == ']' ||
           c == '{' || c == '}' || c == '<' || c == '>' || c == '\\';
}

bool ends_header_value(char c) { return c == '\r' || c == '\n' || c == '"' || c == '\\'; }

std::size_t skip_blanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    return pos;
}

// The end of a double-quoted string whose opening quote is at `open`: the position of its
// closing quote, or the end of the text when it is not closed.
std::size_t closing_quote(std::string_view text, std::size_t open) {
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i;
    }
    return text.size();
}

// A secret value found in the text: the bytes [begin, end) are replaced.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The secret value that follows the name at [name_begin, name_end), if any.
std::optional<Span> secret_after_name(std::string_view text, std::size_t name_begin,
                                      std::size_t name_end) {
    const auto name = text.substr(name_begin, name_end - name_begin);
    const bool quoted_name = name_begin > 0 && text[name_begin - 1] == '"' &&
                             name_end < text.size() && text[name_end] == '"';
    if (quoted_name) {
        if (!is_one_of(name, member_names)) return std::nullopt;
        std::size_t pos = skip_blanks(text, name_end + 1);
        if (pos >= text.size() || text[pos] != ':') return std::nullopt;
        pos = skip_blanks(text, pos + 1);
        if (pos >= text.size() || text[pos] != '"') return std::nullopt;  // only string values
        return Span{pos + 1, closing_quote(text, pos)};
    }
    if (name_end < text.size() && text[name_end] == '=' && is_one_of(name, parameter_names)) {
        const std::size_t pos = name_end + 1;
        if (pos < text.size() && text[pos] == '"') return Span{pos + 1, closing_quote(text, pos)};
        std::size_t end = pos;
        while (end < text.size() && !ends_unquoted_parameter(text[end])) ++end;
        return Span{pos, end};
    }
    if (ascii_iequals(name, "authorization")) {
        std::size_t pos = skip_blanks(text, name_end);
        if (pos >= text.size() || text[pos] != ':') return std::nullopt;
        pos = skip_blanks(text, pos + 1);
        std::size_t end = pos;
        while (end < text.size() && !ends_header_value(text[end])) ++end;
        while (end > pos && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
        return Span{pos, end};
    }
    return std::nullopt;
}

}  // namespace

std::string redact_secrets(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;  // text before this position is already in `out`
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!is_name_char(text[pos]) || (pos > 0 && is_name_char(text[pos - 1]))) {
            ++pos;
            continue;
        }
        std::size_t name_end = pos;
        while (name_end < text.size() && is_name_char(text[name_end])) ++name_end;
        const auto secret = secret_after_name(text, pos, name_end);
        if (secret && secret->end > secret->begin) {
            out.append(text, copied, secret->begin - copied);
            out += redacted_text;
            copied = secret->end;
            pos = secret->end;
        } else {
            pos = name_end;
        }
    }
    out.append(text, copied, std::string_view::npos);
    return out;
}

}  // namespace tovrin::log
