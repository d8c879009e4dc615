/*
 * Builds the addresses of database requests and decides which texts can serve as keys in them.
 * db_url percent-encodes each path segment and the token through encode_path_segment but appends
 * the extra query untouched, so its caller encodes the values, for instance with query_text.
 * sanitize_cloud_key and is_one_cloud_key share one rule about forbidden bytes.
 * database_key_before has to agree with the order in which the database pages, because
 * read_in_pages picks its cursors with it.
 */
#include "core/cloud/store/cloud_keys.h"

#include <charconv>
#include <cstdint>

#include "core/json/json.h"

namespace tovrin::cloud {

namespace {

bool is_unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

bool is_key_breaker(unsigned char c) {
    return c < 32 || c == 127 || c == '.' || c == '$' || c == '#' || c == '[' || c == ']' ||
           c == '/';
}

// The value of a key in the shortest form of a 32-bit integer ("7", "-3"; not "07" or "-0").
std::optional<std::int32_t> integer_key(std::string_view key) {
    const auto digits = key.substr(!key.empty() && key.front() == '-' ? 1 : 0);
    // A lone "0" passes because the key is then one byte long; "07", "-0" and "-" stop here.
    if (digits.empty() || (digits.front() == '0' && key.size() > 1)) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
    // Leftover text, as in "5a", or a value beyond 32 bits, as in "2147483648", makes the key an
    // ordinary string.
    if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return value;
}

}  // namespace

bool database_key_before(std::string_view a, std::string_view b) {
    const auto ia = integer_key(a);
    const auto ib = integer_key(b);
    // By value "9" comes before "10", which byte order would turn round.
    if (ia && ib) return *ia < *ib;
    if (ia || ib) return ia.has_value();
    return a < b;
}

std::string query_text(std::string_view text) {
    std::string quoted;
    // The quotes are added before the encoding, so they are encoded too: a b becomes %22a%20b%22.
    json::append_compact_string(quoted, text);
    return encode_path_segment(quoted);
}

std::string encode_path_segment(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A plain char may be negative for a byte such as 0xC3 and would then index hex out of
        // range; unsigned, it gives "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string db_url(std::string_view base_url, const std::vector<std::string>& segments,
                   std::optional<std::string_view> auth_token,
                   std::optional<std::string_view> extra_query) {
    while (!base_url.empty() && base_url.back() == '/') base_url.remove_suffix(1);
    std::string url(base_url);
    if (segments.empty()) url.push_back('/');
    for (const auto& segment : segments) {
        url.push_back('/');
        url += encode_path_segment(segment);
    }
    url += ".json";
    std::string query;
    if (auth_token) query = "auth=" + encode_path_segment(*auth_token);
    if (extra_query) {
        if (!query.empty()) query.push_back('&');
        query += *extra_query;
    }
    if (!query.empty()) url += "?" + query;
    return url;
}

std::string sanitize_cloud_key(std::string_view text) {
    // Every breaker is one ASCII byte, and no byte of a multi-byte UTF-8 sequence is ASCII, so a
    // byte-wise pass replaces exactly the breaking characters and keeps the others whole.
    std::string out(text);
    for (auto& ch : out)
        if (is_key_breaker(static_cast<unsigned char>(ch))) ch = '_';
    return out;
}

bool is_one_cloud_key(std::string_view text) {
    return !text.empty() && sanitize_cloud_key(text) == text;
}

}  // namespace tovrin::cloud
