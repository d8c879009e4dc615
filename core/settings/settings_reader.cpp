// The strict reader of the settings file. The strict JSON reader checks the syntax first and gives
// the unknown top-level keys (its objects keep a repeated key at its first place with its last
// value, which is the rule for them). A second pass then walks the accepted text with a cursor:
// it sees every key, repeated ones included, and knows the place of every value, so a repeated
// known key and a value of the wrong type are reported with their line and column.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings/settings_json.h"

namespace tovrin {

namespace {

using json::Json;

// A failure of the second pass, placed by byte offset. Only read_settings_text turns the offset
// into a line and column, so the readers below need no bookkeeping beyond the cursor.
struct Fault {
    std::string message;
    std::size_t offset = 0;
};
using Outcome = std::optional<Fault>;

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A read position in a text that the strict JSON reader has accepted, so that the scanning here
// only has to find where tokens end, never to check them.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    // The offset of the next token.
    std::size_t offset() {
        while (pos_ < text_.size() && is_json_space(text_[pos_])) ++pos_;
        return pos_;
    }
    // Skips white space but leaves the token unread, so the caller can choose by its first
    // character. At the end of the text it gives a null character, which matches none of the
    // punctuation asked for.
    char peek() {
        const std::size_t at = offset();
        return at < text_.size() ? text_[at] : '\0';
    }
    bool take(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    // The whole value (or key) that starts at the next token; the cursor moves past it.
    std::string_view value() {
        // A token must be left to read, since its first byte is taken without a bounds check. That
        // byte decides how the end is found; a string keeps its quotes and escapes in the result.
        const std::size_t start = offset();
        std::size_t end = start;
        const char first = text_[start];
        if (first == '"') {
            end = string_end(start);
        } else if (first == '[' || first == '{') {
            end = container_end(start);
        } else {
            while (end < text_.size() && !is_json_space(text_[end]) && text_[end] != ',' &&
                   text_[end] != ']' && text_[end] != '}') {
                ++end;
            }
        }
        pos_ = end;
        return text_.substr(start, end - start);
    }

private:
    std::size_t string_end(std::size_t quote) const {
        // Starts after the opening quote, which would otherwise end the string at once. A
        // backslash is skipped together with the character after it, so an escaped quote ends
        // nothing: in "a\"b" the index goes 1, 2, 4, 5 and the result is 6, just past the last
        // quote.
        std::size_t i = quote + 1;
        while (text_[i] != '"') i += text_[i] == '\\' ? 2 : 1;
        return i + 1;
    }
    std::size_t container_end(std::size_t open) const {
        // One counter serves both kinds of bracket because their pairing has already been checked.
        // In [1,{"a":"]"}] the depth goes 1, 2, 1, 0 and the result is 13; the bracket inside the
        // string is jumped over and not counted.
        std::size_t depth = 0;
        std::size_t i = open;
        do {
            const char c = text_[i];
            if (c == '"') {
                i = string_end(i);
                continue;
            }
            if (c == '[' || c == '{') ++depth;
            if (c == ']' || c == '}') --depth;
            ++i;
        } while (depth > 0);
        return i;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// The text of a string token, escapes resolved.
std::string decode_string(std::string_view token) {
    const std::string_view inner = token.substr(1, token.size() - 2);
    // Without a backslash the bytes between the quotes are already the text, which spares a parse.
    // Otherwise the whole token, quotes included, is parsed as a JSON value of its own.
    if (inner.find('\\') == std::string_view::npos) return std::string(inner);
    auto decoded = json::parse_json(token);
    return decoded.ok() && decoded->is_string() ? decoded->get<std::string>() : std::string(inner);
}

Json number_of(std::string_view token) {
    auto number = json::parse_json(token);
    return number.ok() ? std::move(number).value() : Json();
}

bool is_number_token(std::string_view token) {
    return token[0] == '-' || (token[0] >= '0' && token[0] <= '9');
}

// What was found instead, in the words of the messages below.
std::string unexpected(std::string_view token) {
    switch (token[0]) {
        case '"':
            return "string " + std::string(token);
        case 't':
        case 'f':
            return "boolean `" + std::string(token) + "`";
        case 'n':
            return "null";
        case '[':
            return "sequence";
        case '{':
            return "map";
        default:
            return (number_of(token).is_number_float() ? "floating point `" : "integer `") +
                   std::string(token) + "`";
    }
}

Fault invalid_type(std::string_view token, std::size_t at, std::string_view expected) {
    return Fault{"invalid type: " + unexpected(token) + ", expected " + std::string(expected), at};
}

// Each overload reads one value into out and returns either nothing, with the cursor just past the
// value, or the fault. The type of the field picks the overload. They are declared together first
// because they lead into one another: the settings table reaches a list of profiles, and each
// profile is read through a table of its own.
Outcome read(Cursor& c, bool& out);
Outcome read(Cursor& c, std::uint32_t& out);
Outcome read(Cursor& c, double& out);
Outcome read(Cursor& c, std::string& out);
Outcome read(Cursor& c, std::optional<std::string>& out);
Outcome read(Cursor& c, Profile& out);
Outcome read(Cursor& c, UsageState& out);
template <class Item>
Outcome read(Cursor& c, std::vector<Item>& out);
template <class Value>
Outcome read(Cursor& c, std::map<std::string, Value>& out);

Outcome read(Cursor& c, bool& out) {
    // Taken before value moves the cursor, so that a fault points at the start of the wrong token.
    const std::size_t at = c.offset();
    const std::string_view token = c.value();
    if (token == "true" || token == "false") {
        out = token == "true";
        return std::nullopt;
    }
    return invalid_type(token, at, "a boolean");
}

Outcome read(Cursor& c, std::uint32_t& out) {
    const std::size_t at = c.offset();
    const std::string_view token = c.value();
    if (!is_number_token(token)) return invalid_type(token, at, "u32");
    const Json number = number_of(token);
    // A number with a point, such as 1.0, is reported as the wrong type. The integers -1 and
    // 4294967296 get the invalid value message instead, because neither fits an unsigned 32-bit
    // number.
    if (number.is_number_float()) return invalid_type(token, at, "u32");
    if (number.is_number_unsigned() &&
        number.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
        out = static_cast<std::uint32_t>(number.get<std::uint64_t>());
        return std::nullopt;
    }
    return Fault{"invalid value: integer `" + std::string(token) + "`, expected u32", at};
}

Outcome read(Cursor& c, double& out) {
    const std::size_t at = c.offset();
    const std::string_view token = c.value();
    if (!is_number_token(token)) return invalid_type(token, at, "f64");
    out = number_of(token).get<double>();
    return std::nullopt;
}

Outcome read(Cursor& c, std::string& out) {
    const std::size_t at = c.offset();
    const std::string_view token = c.value();
    if (token[0] != '"') return invalid_type(token, at, "a string");
    out = decode_string(token);
    return std::nullopt;
}

Outcome read(Cursor& c, std::optional<std::string>& out) {
    // In accepted text only null starts with n. Everything else goes to the string reader, so a
    // wrong type is reported as expecting a string.
    if (c.peek() == 'n') {
        c.value();
        out.reset();
        return std::nullopt;
    }
    std::string text;
    if (auto fault = read(c, text)) return fault;
    out = std::move(text);
    return std::nullopt;
}

template <class Item>
Outcome read(Cursor& c, std::vector<Item>& out) {
    const std::size_t at = c.offset();
    if (c.peek() != '[') return invalid_type(c.value(), at, "a sequence");
    c.take('[');
    out.clear();
    if (c.take(']')) return std::nullopt;
    do {
        // A new item for each pass: a key missing from one profile then takes its default and not
        // the value of the profile before it.
        Item item{};
        if (auto fault = read(c, item)) return fault;
        out.push_back(std::move(item));
    } while (c.take(','));
    c.take(']');
    return std::nullopt;
}

// A map keeps the later value of a repeated key.
template <class Value>
Outcome read(Cursor& c, std::map<std::string, Value>& out) {
    const std::size_t at = c.offset();
    if (c.peek() != '{') return invalid_type(c.value(), at, "a map");
    c.take('{');
    out.clear();
    if (c.take('}')) return std::nullopt;
    do {
        std::string key = decode_string(c.value());
        c.take(':');
        Value value{};
        if (auto fault = read(c, value)) return fault;
        out.insert_or_assign(std::move(key), std::move(value));
    } while (c.take(','));
    c.take('}');
    return std::nullopt;
}

// --- records: a table of their known keys ---

template <class T>
struct KnownKey {
    std::string_view key;
    Outcome (*read)(Cursor&, T&);
};

// Member is a template argument, so each field gets its own function with the same signature. That
// lets fields of different types stand in one table of function pointers.
template <class T, auto Member>
Outcome read_member(Cursor& c, T& owner) {
    return read(c, owner.*Member);
}

// Reads an object into `out` by `keys`: a known key given twice is an error, a missing one keeps
// the value `out` has, and an unknown one is skipped with its value.
template <class T, std::size_t N>
Outcome read_record(Cursor& c, T& out, const std::array<KnownKey<T>, N>& keys,
                    std::string_view expected) {
    const std::size_t at = c.offset();
    if (c.peek() != '{') return invalid_type(c.value(), at, expected);
    c.take('{');
    if (c.take('}')) return std::nullopt;
    std::array<bool, N> seen{};
    do {
        const std::size_t key_at = c.offset();
        const std::string key = decode_string(c.value());
        c.take(':');
        std::size_t known = 0;
        while (known < N && keys[known].key != key) ++known;
        if (known == N) {
            // The value must be consumed although it is dropped, or the cursor would still stand
            // on it and the comma test, where continue leads, would end the loop early. Unknown
            // top-level keys are not lost: read_settings_text takes them from the parsed document.
            c.value();
            continue;
        }
        if (seen[known]) return Fault{"duplicate field `" + key + "`", key_at};
        seen[known] = true;
        if (auto fault = keys[known].read(c, out)) return fault;
    } while (c.take(','));
    c.take('}');
    return std::nullopt;
}

constexpr std::array<KnownKey<Profile>, 5> profile_keys{{
    {"name", &read_member<Profile, &Profile::name>},
    {"gameDirectory", &read_member<Profile, &Profile::game_directory>},
    {"dataDirectory", &read_member<Profile, &Profile::data_directory>},
    {"targetGameVersion", &read_member<Profile, &Profile::target_game_version>},
    {"customShortcutPath", &read_member<Profile, &Profile::custom_shortcut_path>},
}};

constexpr std::array<KnownKey<UsageState>, 3> usage_keys{{
    {"counted", &read_member<UsageState, &UsageState::counted>},
    {"longSessions", &read_member<UsageState, &UsageState::long_sessions>},
    {"mods", &read_member<UsageState, &UsageState::mods>},
}};

// is_settings_key searches this same table, so a key added here is read into its member and no
// longer goes to unknown_fields. Without its row a member would keep its default and its key would
// be treated as unknown.
constexpr std::array<KnownKey<Settings>, 29> settings_keys{{
    {"schemaVersion", &read_member<Settings, &Settings::schema_version>},
    {"gameDirectory", &read_member<Settings, &Settings::game_directory>},
    {"dataDirectory", &read_member<Settings, &Settings::data_directory>},
    {"closeAfterLaunch", &read_member<Settings, &Settings::close_after_launch>},
    {"offlineMode", &read_member<Settings, &Settings::offline_mode>},
    {"targetGameVersion", &read_member<Settings, &Settings::target_game_version>},
    {"requireExactVersionMatch", &read_member<Settings, &Settings::require_exact_version_match>},
    {"modCacheLimitMb", &read_member<Settings, &Settings::mod_cache_limit_mb>},
    {"skippedModVersions", &read_member<Settings, &Settings::skipped_mod_versions>},
    {"updateExclusions", &read_member<Settings, &Settings::update_exclusions>},
    {"favouriteMods", &read_member<Settings, &Settings::favourite_mods>},
    {"legacyPreferencesImported", &read_member<Settings, &Settings::legacy_preferences_imported>},
    {"hiddenOnlineModlists", &read_member<Settings, &Settings::hidden_online_modlists>},
    {"hiddenOnlineAuthors", &read_member<Settings, &Settings::hidden_online_authors>},
    {"hiddenOnlineAuthorIds", &read_member<Settings, &Settings::hidden_online_author_ids>},
    {"modUsageTracking", &read_member<Settings, &Settings::mod_usage_tracking>},
    {"modUsageScanned", &read_member<Settings, &Settings::mod_usage_scanned>},
    {"modUsage", &read_member<Settings, &Settings::mod_usage>},
    {"autoDataBackups", &read_member<Settings, &Settings::auto_data_backups>},
    {"maxDataBackups", &read_member<Settings, &Settings::max_data_backups>},
    {"dataBackupLocation", &read_member<Settings, &Settings::data_backup_location>},
    {"theme", &read_member<Settings, &Settings::theme>},
    {"customPalette", &read_member<Settings, &Settings::custom_palette>},
    {"profiles", &read_member<Settings, &Settings::profiles>},
    {"activeProfile", &read_member<Settings, &Settings::active_profile>},
    {"verboseLogging", &read_member<Settings, &Settings::verbose_logging>},
    {"legacyM5Imported", &read_member<Settings, &Settings::legacy_m5_imported>},
    {"customShortcutPath", &read_member<Settings, &Settings::custom_shortcut_path>},
    {"legacyShortcutImported", &read_member<Settings, &Settings::legacy_shortcut_imported>},
}};

// An empty object is accepted and gives a profile with an empty name and no other values.
Outcome read(Cursor& c, Profile& out) {
    return read_record(c, out, profile_keys, "struct Profile");
}

Outcome read(Cursor& c, UsageState& out) {
    return read_record(c, out, usage_keys, "struct UsageState");
}

bool is_settings_key(std::string_view key) {
    for (const auto& known : settings_keys) {
        if (known.key == key) return true;
    }
    return false;
}

// Line and column (in characters) of byte `offset`; lines break at LF, CR and CR LF.
json::JsonError error_at(std::string_view text, const Fault& fault) {
    json::JsonError error{fault.message, 1, 1};
    for (std::size_t i = 0; i < fault.offset && i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            // Steps over the LF of a CR LF pair, so that the pair counts as one line break and not
            // two.
            if (c == '\r' && i + 1 < fault.offset && text[i + 1] == '\n') ++i;
            ++error.line;
            error.column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a
            // two-byte letter moves the column by one.
            ++error.column;
        }
    }
    return error;
}

}  // namespace

Result<Settings, json::JsonError> read_settings_text(std::string_view text) {
    // This must come first, because the cursor relies on checked syntax. KeepLast lets repeated
    // keys through, so that the second pass can reject the known ones with their place and
    // tolerate the unknown ones.
    auto document = json::parse_json(text, json::DuplicateKeys::KeepLast);
    if (!document.ok()) return Err{std::move(document).error()};

    Settings settings;
    Cursor cursor(text);
    // The settings start with their defaults, which keys missing from the file leave in place. On
    // a fault the partly filled value is dropped and only the error is returned.
    if (auto fault = read_record(cursor, settings, settings_keys, "struct Settings")) {
        return Err{error_at(text, *fault)};
    }
    // The document already holds each key once, so its unknown members are appended as they are.
    auto& unknown =
        static_cast<Json::object_t::Container&>(settings.unknown_fields.get_ref<Json::object_t&>());
    // get_ref throws on a document that is not an object, but read_record has already turned such
    // a text into a fault. The values are moved out, so the document must not be used after this
    // loop.
    for (auto& member : document->get_ref<Json::object_t&>()) {
        if (!is_settings_key(member.first))
            unknown.emplace_back(member.first, std::move(member.second));
    }
    return settings;
}

}  // namespace tovrin
