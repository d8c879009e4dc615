#include "core/modlists/format/online_records.h"

#include "core/modlists/format/modlist_entries.h"
#include "core/text/timestamp.h"

namespace tovrin::modlists {

namespace {

using json::Json;
using json::trimmed_json_string_field;

std::optional<double> record_time(const Json& record, std::string_view key) {
    if (auto text = trimmed_json_string_field(record, key)) return parse_timestamp_ms(*text);
    return std::nullopt;
}

const Json& member_or_null(const Json& object, std::string_view key) {
    static const Json null_value;
    if (!object.is_object()) return null_value;
    const auto it = object.find(key);
    return it == object.end() ? null_value : *it;
}

bool same_json(const Json& a, const Json& b);

bool same_number(const Json& a, const Json& b) {
    const bool a_integer = a.is_number_integer();
    if (a_integer != b.is_number_integer()) return false;
    if (!a_integer) return a.get<double>() == b.get<double>();
    if (a.is_number_unsigned() && b.is_number_unsigned())
        return a.get<std::uint64_t>() == b.get<std::uint64_t>();
    if (a.is_number_unsigned() || b.is_number_unsigned()) {
        // One is a signed value; equal only when both are non-negative and the same.
        const Json& signed_one = a.is_number_unsigned() ? b : a;
        const Json& unsigned_one = a.is_number_unsigned() ? a : b;
        const auto s = signed_one.get<std::int64_t>();
        return s >= 0 && static_cast<std::uint64_t>(s) == unsigned_one.get<std::uint64_t>();
    }
    return a.get<std::int64_t>() == b.get<std::int64_t>();
}

bool same_json(const Json& a, const Json& b) {
    if (a.is_number() || b.is_number()) return a.is_number() && b.is_number() && same_number(a, b);
    if (a.type() != b.type()) return false;
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!same_json(a[i], b[i])) return false;
        }
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end() || !same_json(it.value(), *other)) return false;
        }
        return true;
    }
    return a == b;
}

}  // namespace

std::optional<cloud::RegistryMod> read_mod_ref(const Json& value) {
    auto id = trimmed_json_string_field(value, "modId");
    if (!id) return std::nullopt;
    return cloud::RegistryMod{std::move(*id), trimmed_json_string_field(value, "version")};
}

std::optional<cloud::RegistryEntry> modlist_from_online_record(std::string_view registry_id,
                                                               const Json& record, bool complete) {
    if (!record.is_object()) return std::nullopt;
    const auto content_it = record.find("content");
    if (content_it == record.end() || !content_it->is_object()) return std::nullopt;
    const Json& content = *content_it;

    cloud::RegistryEntry entry;
    entry.registryId = std::string(registry_id);
    entry.name = trimmed_json_string_field(content, "name");
    entry.description = trimmed_json_string_field(content, "description");
    entry.version = trimmed_json_string_field(content, "version");
    entry.icon = clean_icon_name(trimmed_json_string_field(content, "icon"));
    entry.iconColor = clean_icon_name(trimmed_json_string_field(content, "iconColor"));
    entry.uploader = trimmed_json_string_field(content, "uploader");
    if (!entry.uploader) entry.uploader = trimmed_json_string_field(content, "uploaderName");
    entry.uploaderId = trimmed_json_string_field(content, "uploaderId");
    entry.gameVersion = trimmed_json_string_field(content, "gameVersion");
    if (!entry.gameVersion) entry.gameVersion = trimmed_json_string_field(content, "vsVersion");
    if (const Json& mods = member_or_null(content, "mods"); mods.is_array()) {
        for (const Json& item : mods) {
            if (auto mod = read_mod_ref(item)) entry.mods.push_back(std::move(*mod));
        }
    }
    entry.revision = read_revision(record);
    const auto added = record_time(record, "dateAdded");
    entry.createdMs = record_time(record, "createdAt");
    if (!entry.createdMs) entry.createdMs = added;
    entry.updatedMs = record_time(record, "updatedAt");
    if (!entry.updatedMs) entry.updatedMs = added;
    entry.complete = complete;
    return entry;
}

double read_revision(const Json& record) {
    const Json& revision = member_or_null(record, "revision");
    if (!revision.is_number()) return 1;
    const double value = revision.get<double>();
    return value < 1 ? 1 : value;
}

bool same_list_content(const Json& a, const Json& b) {
    for (const char* key : {"mods", "configurations", "exclusive", "disabledEntries"}) {
        if (!same_json(member_or_null(a, key), member_or_null(b, key))) return false;
    }
    return true;
}

std::optional<std::pair<std::string, Json>> record_content(const Json& records,
                                                           std::string_view key) {
    const Json& record = member_or_null(records, key);
    if (!record.is_object()) return std::nullopt;
    const auto content = record.find("content");
    if (content == record.end() || !content->is_object()) return std::nullopt;
    return std::pair<std::string, Json>{std::string(key), *content};
}

std::vector<std::pair<std::string, Json>> slot_contents_for_migration(
    const std::vector<std::string>& slot_ids, const Json& slots_record) {
    std::vector<std::pair<std::string, Json>> out;
    for (const std::string& id : slot_ids) {
        if (auto content = record_content(slots_record, id)) out.push_back(std::move(*content));
    }
    return out;
}

}  // namespace tovrin::modlists
