// Database addresses and keys: request URLs of database paths, percent-encoded path segments and
// texts made safe as one database key. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::cloud {

// The base URL without trailing "/", then "/" and each segment encoded (a single "/" when there
// are none), ".json", and the query: "auth=" with the encoded token, then `extra_query` as it is,
// joined by "&".
std::string db_url(std::string_view base_url, const std::vector<std::string>& segments,
                   std::optional<std::string_view> auth_token = std::nullopt,
                   std::optional<std::string_view> extra_query = std::nullopt);

// Each UTF-8 byte except A–Z, a–z, 0–9, "-", ".", "_" and "~" written as "%" and two upper-case
// hexadecimal digits, so a "/" stays inside its segment as "%2F".
std::string encode_path_segment(std::string_view text);

// Each ".", "$", "#", "[", "]", "/" and ASCII control character (0–31, 127) replaced by "_";
// every other character, non-ASCII ones included, kept, so the result has as many characters.
std::string sanitize_cloud_key(std::string_view text);

// Whether key `a` comes before key `b` in the database's key order: keys that read as 32-bit
// integers first (by value), then the others by their bytes.
bool database_key_before(std::string_view a, std::string_view b);

// `text` as a JSON text, percent-encoded for a query value (`startAfter="…"`).
std::string query_text(std::string_view text);

// Whether `text` can stand as one database key as it is: not empty and unchanged by
// sanitize_cloud_key. Ids read from files or replies that fail this are never put in a path.
bool is_one_cloud_key(std::string_view text);

}  // namespace tovrin::cloud
