/*
 * Turns the store's slot records into SlotInfo values, makes summary records from published
 * contents and draws new registry ids. Reading is lenient: apart from a slot without an object or
 * its content, missing or mistyped members leave a field empty or at its default. A summary is put
 * together key by key, so other members of the content don't reach it.
 */
#include "core/cloud/records/slot_info.h"

#include <algorithm>

#include <sodium.h>

#include "core/describe/json.h"
#include "core/modlists/format/online_records.h"
#include "core/text/timestamp.h"

namespace tovrin::cloud {

namespace {

using json::Json;
using json::trimmed_json_string_field;

std::optional<double> record_time(const Json& record, std::string_view key) {
    const auto text = trimmed_json_string_field(record, key);
    if (!text) return std::nullopt;
    return parse_timestamp_ms(*text);
}

Json text_or_null(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

}  // namespace

bool is_slot_name(std::string_view name) {
    return std::find(slot_names.begin(), slot_names.end(), name) != slot_names.end();
}

std::optional<SlotWithContent> slot_info_from_record(const Json& slots, std::string_view slot) {
    if (!slots.is_object()) return std::nullopt;
    const auto it = slots.find(slot);
    if (it == slots.end() || !it->is_object() || !it->contains("content")) return std::nullopt;
    const Json& record = *it;
    const Json& content = record["content"];
    SlotInfo info;
    info.slot = std::string(slot);
    info.registryId = trimmed_json_string_field(record, "registryId");
    info.name = trimmed_json_string_field(content, "name");
    info.version = trimmed_json_string_field(content, "version");
    info.revision = modlists::read_revision(record);
    const auto updated = record.find("updatedAt");
    // A non-empty `updatedAt` text decides alone: when it can't be parsed, `dateAdded` is not
    // tried. That one serves when `updatedAt` is missing, empty or no text.
    if (updated != record.end() && updated->is_string() && !updated->get<std::string>().empty())
        info.updatedMs = parse_timestamp_ms(updated->get<std::string>());
    else
        info.updatedMs = record_time(record, "dateAdded");
    // The content may be any JSON value, so it is searched only when it is an object, and the
    // repeated test keeps the iterator from being read otherwise. The count takes in every
    // element, also those without a mod id that summary_object leaves out.
    if (const auto mods = content.is_object() ? content.find("mods") : content.end();
        content.is_object() && mods != content.end() && mods->is_array())
        info.modCount = static_cast<std::uint32_t>(mods->size());
    // `content` refers into `slots` and is copied here, so the result may outlive the object it
    // was read from.
    return SlotWithContent{std::move(info), content};
}

std::string write_slot_info(const SlotInfo& info) {
    return json::write_compact(to_json(info));
}

// Evens out contents that use different keys for the same text: the uploader's name and the game
// version are each written under both of their keys. A content with only `vsVersion` "1.20" gives
// a summary with `gameVersion` and `vsVersion` both "1.20".
Json summary_object(const Json& content) {
    const auto field = [&](std::string_view key) { return trimmed_json_string_field(content, key); };
    // The first key wins, and the second is read only when the first yields no text.
    const auto first = [&](std::string_view a, std::string_view b) {
        auto value = field(a);
        return value ? value : field(b);
    };
    Json summary = Json::object();
    // Absent texts are written as null, so a summary has the same keys whatever the content holds.
    for (const char* key : {"name", "description", "icon", "iconColor", "version"})
        summary[key] = text_or_null(field(key));
    const auto uploader = first("uploader", "uploaderName");
    summary["uploader"] = text_or_null(uploader);
    summary["uploaderName"] = text_or_null(uploader);
    // The player key the list was published under: the listing counts and hides by it, since
    // the name is whatever the uploader typed.
    summary["uploaderId"] = text_or_null(field("uploaderId"));
    const auto game_version = first("gameVersion", "vsVersion");
    summary["gameVersion"] = text_or_null(game_version);
    summary["vsVersion"] = text_or_null(game_version);
    Json mods = Json::array();
    if (const auto list = content.is_object() ? content.find("mods") : content.end();
        content.is_object() && list != content.end() && list->is_array()) {
        for (const auto& element : *list) {
            const auto id = trimmed_json_string_field(element, "modId");
            // An element without a mod id is left out; one without a version stays, with null for
            // it. Nothing else of a mod is copied.
            if (!id) continue;
            mods.push_back(Json{{"modId", *id},
                                {"version", text_or_null(trimmed_json_string_field(element, "version"))}});
        }
    }
    summary["mods"] = std::move(mods);
    return summary;
}

std::string new_uuid_v4() {
    // A local static is set once even when threads arrive together, so sodium_init has run before
    // the first draw of random bytes.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    // The masks clear the bits to be fixed and the ORs set them: AB becomes 4B in byte 6, and FF
    // becomes BF in byte 8. The 13th digit is therefore always 4 and the 17th one of 8, 9, a or b.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    // High half first, two digits a byte and no hyphens, which gives 32 digits.
    for (const auto b : bytes) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

}  // namespace tovrin::cloud
