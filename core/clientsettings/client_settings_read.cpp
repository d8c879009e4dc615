// Reading "clientsettings.json" and the lookups in its document.

#include <string_view>
#include <utility>

#include "core/text/ascii.h"
#include "core/clientsettings/client_settings.h"
#include "core/fsutil.h"
#include "core/text/white_space.h"

namespace tovrin {

namespace {

using json::Json;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The result is a view into `text`, so the caller's buffer has to outlive it.
std::string_view without_byte_order_marks(std::string_view text) {
    while (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return text;
}

// The string elements of stringListSettings.`key`, in order and untrimmed; others are skipped.
std::vector<std::string> string_list_setting(const Json& document, std::string_view key) {
    std::vector<std::string> out;
    const Json* lists = find_json_key(document, "stringListSettings");
    const Json* list = lists ? find_json_key(*lists, key) : nullptr;
    // A missing section, a missing key and a value of another type all end as an empty list, not
    // as an error.
    if (!list || !list->is_array()) return out;
    for (const Json& item : *list) {
        if (item.is_string()) out.push_back(item.get<std::string>());
    }
    return out;
}

}  // namespace

Json default_client_settings_document() {
    Json document = Json::object();
    document["boolSettings"] = Json::object();
    document["intSettings"] = Json::object();
    document["floatSettings"] = Json::object();
    document["stringSettings"] = Json::object();
    Json lists = Json::object();
    lists["disabledMods"] = Json::array();
    lists["modPaths"] = Json::array();
    document["stringListSettings"] = std::move(lists);
    return document;
}

// The pointer refers into `object` and holds only while that document is alive and unchanged.
const Json* find_json_key(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    // The exact key is tried over the whole object first: with "StringSettings" ahead of
    // "stringSettings", a search for the latter finds the second one.
    if (const auto exact = object.find(key); exact != object.end()) return &*exact;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (equals_ignoring_ascii_case(it.key(), key)) return &it.value();
    }
    return nullptr;
}

Result<ClientSettings> read_client_settings(const std::filesystem::path& data_folder) {
    ClientSettings settings;
    settings.data_folder = data_folder;
    const std::filesystem::path file = data_folder / kClientSettingsFileName;

    auto text = read_text_file(file);
    if (text.ok()) {
        auto parsed = json::parse_json_or_json5(without_byte_order_marks(*text));
        if (!parsed.ok()) {
            // A parse failure doesn't return: `found` stays false, so the default document is
            // filled in below, and the stored error is what later makes a save refuse.
            settings.parse_failure = parse_error(file, parsed.error().text());
        } else if (!parsed->is_object()) {
            // Not the game's settings: saving over it would lose whatever it holds.
            settings.parse_failure = parse_error(file, "the top level is not an object");
        } else {
            settings.document = std::move(parsed).value();
            settings.found = true;
        }
    } else if (text.error().io_kind() != IoKind::NotFound) {
        // Only a missing file may fall through to the default document. Were other read errors let
        // through, a later save could put the default over settings that merely couldn't be read.
        return Err{std::move(text).error()};
    }
    // `found` is still false exactly when no document was taken from the file. The lists below are
    // read from whichever document was chosen, so they have to come after this line.
    if (!settings.found) settings.document = default_client_settings_document();

    settings.disabled_mods = string_list_setting(settings.document, "disabledMods");
    settings.mod_paths = string_list_setting(settings.document, "modPaths");
    return settings;
}

std::optional<std::string> client_string_setting(const ClientSettings& settings,
                                                 std::string_view key) {
    const Json* strings = find_json_key(settings.document, "stringSettings");
    const Json* value = strings ? find_json_key(*strings, key) : nullptr;
    if (!value || !value->is_string()) return std::nullopt;
    // The view points into the settings' document; the result is copied from it, so it stays valid
    // after `settings` is gone.
    const std::string_view trimmed = trim_white_space(value->get_ref<const std::string&>());
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

}  // namespace tovrin
