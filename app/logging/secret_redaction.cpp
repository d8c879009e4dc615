#include "app/logging/secret_redaction.h"

#include <algorithm>
#include <array>
#include <optional>

#include "app/logging/ascii.h"

namespace tovrin::log {

namespace {

// The names whose values are secrets, as parameters and as JSON members alike.
constexpr std::array<std::string_view, 22> secret_names{
    "key",          "auth",          "api_key",       "apikey",       "token",
    "access_token", "accessToken",   "refresh_token", "refreshToken", "id_token",
    "idToken",      "authorization", "password",      "passwd",       "secret",
    "client_secret", "clientSecret", "apiToken",      "api_token",    "cookie",
    "signature",    "sig"};

// Headers whose whole value is a secret ("Authorization: Bearer …" up to the end of its line).
constexpr std::array<std::string_view, 2> secret_headers{"authorization", "x-goog-api-key"};

bool is_secret_name(std::string_view name) {
    return std::any_of(secret_names.begin(), secret_names.end(),
                       [&](std::string_view n) { return ascii_iequals(name, n); });
}

bool ends_unquoted_parameter(char c) {
    return c == '&' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' ||
           c == ',' || c == ';' || c == '#' || c == '(' || c == ')' || c == '[' || c == ']' ||
           c == '{' || c == '}' || c == '<' || c == '>' || c == '\\';
}

bool ends_header_value(char c) { return c == '\r' || c == '\n' || c == '"' || c == '\\'; }

bool ends_bare_value(char c) {
    return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\r' || c == '\n' ||
           c == '"' || c == '\\';
}

std::size_t skip_blanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    return pos;
}

// The number of backslashes right before `pos`.
std::size_t backslashes_before(std::string_view text, std::size_t pos) {
    std::size_t count = 0;
    while (count < pos && text[pos - count - 1] == '\\') ++count;
    return count;
}

// Whether a quote written with `escapes` backslashes (a JSON text inside a JSON string has one)
// stands at `pos`: that many backslashes, then '"'.
bool quote_at(std::string_view text, std::size_t pos, std::size_t escapes) {
    if (pos + escapes >= text.size() || text[pos + escapes] != '"') return false;
    for (std::size_t i = 0; i < escapes; ++i) {
        if (text[pos + i] != '\\') return false;
    }
    return true;
}

// The end of a string whose opening quote (with `escapes` backslashes) ends just before `from`:
// the position where its closing quote starts, or the end of the text when it is not closed.
std::size_t closing_quote(std::string_view text, std::size_t from, std::size_t escapes) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] != '"') continue;
        const std::size_t run = backslashes_before(text, i);
        // Unescaped JSON: an even run escapes nothing. Inside a string: exactly the quote's run.
        if ((escapes == 0 && run % 2 == 0) || (escapes > 0 && run == escapes)) return i - run;
    }
    return text.size();
}

// The end of an object or array that opens at `pos`: just past its matching bracket.
std::size_t closing_bracket(std::string_view text, std::size_t pos) {
    std::size_t depth = 0;
    for (std::size_t i = pos; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' && backslashes_before(text, i) == 0) {
            i = closing_quote(text, i + 1, 0);
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

// A secret value found in the text: the bytes [begin, end) are replaced.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The value of a JSON member whose quoted name ends at `pos` (its closing quote included), of
// any type but null.
std::optional<Span> member_value(std::string_view text, std::size_t pos, std::size_t escapes) {
    pos = skip_blanks(text, pos);
    if (pos >= text.size() || text[pos] != ':') return std::nullopt;
    pos = skip_blanks(text, pos + 1);
    if (pos >= text.size()) return std::nullopt;
    if (quote_at(text, pos, escapes)) {
        const std::size_t begin = pos + escapes + 1;
        return Span{begin, closing_quote(text, begin, escapes)};
    }
    if (text[pos] == '{' || text[pos] == '[') return Span{pos, closing_bracket(text, pos)};
    if (text.substr(pos, 4) == "null") return std::nullopt;
    std::size_t end = pos;
    while (end < text.size() && !ends_bare_value(text[end])) ++end;
    return Span{pos, end};
}

// The value of a parameter whose "=" (or its percent-encoded form "%3D") starts at `pos`.
std::optional<Span> parameter_value(std::string_view text, std::size_t pos) {
    bool encoded = false;
    if (pos < text.size() && text[pos] == '=') {
        ++pos;
    } else if (pos + 3 <= text.size() && ascii_iequals(text.substr(pos, 3), "%3D")) {
        pos += 3;
        encoded = true;
    } else {
        return std::nullopt;
    }
    if (!encoded && pos < text.size() && text[pos] == '"')
        return Span{pos + 1, closing_quote(text, pos + 1, 0)};
    std::size_t end = pos;
    while (end < text.size() && !ends_unquoted_parameter(text[end]) &&
           !(encoded && end + 3 <= text.size() && ascii_iequals(text.substr(end, 3), "%26")))
        ++end;
    return Span{pos, end};
}

// Whether the header name that ends at `name_end` (names joined by "-") is a secret header.
bool ends_secret_header(std::string_view text, std::size_t name_end) {
    std::size_t begin = name_end;
    while (begin > 0 && (is_name_char(text[begin - 1]) || text[begin - 1] == '-')) --begin;
    const auto header = text.substr(begin, name_end - begin);
    return std::any_of(secret_headers.begin(), secret_headers.end(), [&](std::string_view h) {
        return header.size() >= h.size() &&
               ascii_iequals(header.substr(header.size() - h.size()), h) &&
               (header.size() == h.size() || header[header.size() - h.size() - 1] == '-');
    });
}

// The value of a header whose name ends at `name_end`: up to the end of its line.
std::optional<Span> header_value(std::string_view text, std::size_t name_end) {
    std::size_t pos = skip_blanks(text, name_end);
    if (pos >= text.size() || text[pos] != ':') return std::nullopt;
    pos = skip_blanks(text, pos + 1);
    std::size_t end = pos;
    while (end < text.size() && !ends_header_value(text[end])) ++end;
    while (end > pos && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return Span{pos, end};
}

// The credentials after a bare "Bearer " (a header value quoted without its name, say).
std::optional<Span> bearer_value(std::string_view text, std::size_t name_end) {
    if (name_end >= text.size() || text[name_end] != ' ') return std::nullopt;
    const std::size_t pos = skip_blanks(text, name_end);
    std::size_t end = pos;
    while (end < text.size() && !ends_unquoted_parameter(text[end])) ++end;
    return Span{pos, end};
}

// The secret value that follows the name at [name_begin, name_end), if any.
std::optional<Span> secret_after_name(std::string_view text, std::size_t name_begin,
                                      std::size_t name_end) {
    const auto name = text.substr(name_begin, name_end - name_begin);
    if (name_begin > 0 && text[name_begin - 1] == '"') {
        const std::size_t escapes = backslashes_before(text, name_begin - 1);
        if (quote_at(text, name_end, escapes)) {
            if (!is_secret_name(name)) return std::nullopt;
            return member_value(text, name_end + escapes + 1, escapes);
        }
    }
    if (is_secret_name(name)) {
        if (auto value = parameter_value(text, name_end)) return value;
    }
    if (ends_secret_header(text, name_end)) return header_value(text, name_end);
    if (ascii_iequals(name, "bearer")) return bearer_value(text, name_end);
    return std::nullopt;
}

bool ends_authority(char c) {
    return c == '/' || c == '?' || c == '#' || c == ' ' || c == '\t' || c == '\r' || c == '\n' ||
           c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\';
}

// The password of the user information in an address whose "://" ends at `pos`
// ("https://user:secret@host"), if any.
std::optional<Span> address_password(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && !ends_authority(text[end])) ++end;
    const std::size_t at = text.substr(pos, end - pos).rfind('@');
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t colon = text.substr(pos, at).find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return Span{pos + colon + 1, pos + at};
}

// Replaces each secret span that `find` reports, scanning from left to right.
template <class Find>
std::string mask_spans(std::string_view text, Find find) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;  // text before this position is already in `out`
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto [secret, next] = find(text, pos);
        if (secret && secret->end > secret->begin) {
            out.append(text, copied, secret->begin - copied);
            out += redacted_text;
            copied = secret->end;
            pos = std::max(secret->end, next);
        } else {
            pos = next;
        }
    }
    out.append(text, copied, std::string_view::npos);
    return out;
}

struct Found {
    std::optional<Span> secret;
    std::size_t next;  // where the scan goes on when nothing was found
};

Found find_address_password(std::string_view text, std::size_t pos) {
    const std::size_t scheme_end = text.find("://", pos);
    if (scheme_end == std::string_view::npos) return {std::nullopt, text.size()};
    return {address_password(text, scheme_end + 3), scheme_end + 3};
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

Found find_named_secret(std::string_view text, std::size_t pos) {
    if (!is_name_char(text[pos]) || (pos > 0 && is_name_char(text[pos - 1])))
        return {std::nullopt, pos + 1};
    std::size_t name_end = pos;
    while (name_end < text.size() && is_name_char(text[name_end])) ++name_end;
    // In a percent-encoded address ("%3Fkey%3D…") a name follows the escape's two hex digits.
    if (pos > 0 && text[pos - 1] == '%' && name_end - pos > 2 && is_hex_digit(text[pos]) &&
        is_hex_digit(text[pos + 1])) {
        if (auto secret = secret_after_name(text, pos + 2, name_end)) return {secret, name_end};
    }
    return {secret_after_name(text, pos, name_end), name_end};
}

}  // namespace

std::string redact_secrets(std::string_view text) {
    return mask_spans(mask_spans(text, find_address_password), find_named_secret);
}

}  // namespace tovrin::log
