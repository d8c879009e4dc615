/*
 * Turns the identity file and the session cache from text into values and back, and reads the
 * audience out of an id token. Both parsers and the token reader go through read_object, so text
 * that isn't one JSON object ends as none, without a cause. Identity fields are trimmed and
 * required ones must not be blank, while the cache's fields are taken exactly as written.
 */
#include "core/cloud/auth/identity_file.h"

#include <initializer_list>

#include "core/fsutil.h"
#include "core/json/json.h"
#include "core/updater/decode_base64.h"

namespace tovrin::cloud {

namespace {

using json::Json;

// The trimmed text of the first of `keys` that holds a string.
std::optional<std::string> first_string(const Json& object,
                                        std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        const auto it = object.find(key);
        // A key holding another type is passed over, but the first string ends the search even
        // when blank: {"userId": 7, "uid": " ab "} gives "ab", while {"userId": "", "uid": "ab"}
        // gives an empty text, which parse_identity_text refuses.
        if (it == object.end() || !it->is_string()) continue;
        return json::trimmed_json_string_field(object, key).value_or(std::string());
    }
    return std::nullopt;
}

std::optional<Json> read_object(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    auto parsed = json::parse_json(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return std::move(parsed).value();
}

// URL-safe Base64 without padding (trailing "=" tolerated), as JWT parts are written.
std::optional<std::string> decode_url_base64(std::string_view text) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    // Four characters carry three bytes; a single one left over holds only 6 bits and can't make a
    // byte. So 5 characters are refused, while 6 pass and get two "=" below.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string standard(text);
    for (auto& c : standard) {
        if (c == '-') c = '+';
        else if (c == '_') c = '/';
        else if (c == '+' || c == '/') return std::nullopt;
    }
    while (standard.size() % 4 != 0) standard.push_back('=');
    auto bytes = updater::decode_base64_bytes(standard);
    if (!bytes) return std::nullopt;
    return std::move(bytes).value();
}

}  // namespace

std::optional<StoredIdentity> parse_identity_text(std::string_view text) {
    const auto object = read_object(text);
    if (!object) return std::nullopt;
    StoredIdentity identity;
    auto id_token = json::trimmed_json_string_field(*object, "idToken");
    auto refresh_token = json::trimmed_json_string_field(*object, "refreshToken");
    auto user_id = first_string(*object, {"userId", "uid", "localId"});
    if (!id_token || !refresh_token || !user_id || user_id->empty()) return std::nullopt;
    identity.idToken = std::move(*id_token);
    identity.refreshToken = std::move(*refresh_token);
    identity.userId = std::move(*user_id);
    // A missing expiration leaves the field empty and doesn't cost the identity, unlike a missing
    // token or user id.
    identity.expiration =
        first_string(*object, {"expirationUtc", "expiration", "expiresAt"}).value_or("");
    return identity;
}

std::optional<StoredIdentity> read_identity_file(const std::filesystem::path& path) {
    auto bytes = read_file_bytes(path);
    if (!bytes) return std::nullopt;
    return parse_identity_text(*bytes);
}

// The keys written are the ones parse_identity_text tries first, so an identity read from "uid"
// and "expiresAt" keeps its values when written out and read again.
std::string identity_file_text(const StoredIdentity& identity) {
    Json object = Json::object();
    object["idToken"] = identity.idToken;
    object["refreshToken"] = identity.refreshToken;
    object["expirationUtc"] = identity.expiration;
    object["userId"] = identity.userId;
    return json::write_pretty(object);
}

std::optional<std::filesystem::path> identity_backup_path(const PlatformFolders& folders) {
    if (!folders.local_app_data) return std::nullopt;
    return *folders.local_app_data / identity_backup_folder_name / identity_file_name;
}

// The expiry isn't compared with the clock, so a session that has run out is still returned and
// the caller must test expiresMs.
std::optional<Session> parse_session_cache(std::string_view text) {
    const auto object = read_object(text);
    if (!object) return std::nullopt;
    const auto token = object->find("idToken");
    const auto user = object->find("userId");
    const auto expires = object->find("expiresMs");
    if (token == object->end() || !token->is_string() || user == object->end() ||
        !user->is_string() || expires == object->end() || !expires->is_number())
        return std::nullopt;
    return Session{token->get<std::string>(), user->get<std::string>(), expires->get<double>()};
}

std::string session_cache_text(const Session& session) {
    Json object = Json::object();
    object["idToken"] = session.idToken;
    object["userId"] = session.userId;
    object["expiresMs"] = session.expiresMs;  // a double: written with ".0" when whole
    return json::write_pretty(object);
}

std::optional<std::string> token_audience(std::string_view id_token) {
    const auto first = id_token.find('.');
    if (first == std::string_view::npos) return std::nullopt;
    auto claims_part = id_token.substr(first + 1);
    // Without a second "." the whole rest is kept: "a.b" and "a.b.c" both give "b".
    claims_part = claims_part.substr(0, claims_part.find('.'));
    const auto decoded = decode_url_base64(claims_part);
    if (!decoded) return std::nullopt;
    const auto claims = read_object(*decoded);
    if (!claims) return std::nullopt;
    if (const auto aud = claims->find("aud"); aud != claims->end() && aud->is_string())
        return aud->get<std::string>();
    if (const auto iss = claims->find("iss"); iss != claims->end() && iss->is_string()) {
        const auto text = iss->get<std::string>();
        // "x/y/demo" gives "demo"; an issuer without "/" is taken whole.
        return text.substr(text.rfind('/') == std::string::npos ? 0 : text.rfind('/') + 1);
    }
    return std::nullopt;
}

}  // namespace tovrin::cloud
