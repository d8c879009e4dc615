/*
 * Turns community store records into listing entries, and compares or copies the list contents
 * inside such records. Listing reads work on json::Value: pick_members gathers a record's members
 * in one pass, then those of its content, and the trimming readers turn unusable text into absent
 * fields. Comparison and copying work on Json trees instead, where member_or_null lets a missing
 * member pass as null. The functions keep no state between calls, and bad input yields an absent
 * result or a default, not an error.
 */
#include "core/modlists/format/online_records.h"

#include <array>

#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/format/value_text.h"
#include "core/text/timestamp.h"

namespace tovrin::modlists {

namespace {

using json::Json;
using json::Value;

// The result refers either into object or to one shared null, so nothing is copied; object must
// outlive the reference. A parent that is not an object gives null too, which lets callers skip
// their own type check.
const Json& member_or_null(const Json& object, std::string_view key) {
    static const Json null_value;
    if (!object.is_object()) return null_value;
    const auto it = object.find(key);
    return it == object.end() ? null_value : *it;
}

bool same_json(const Json& a, const Json& b);

// An integer never equals a floating value, so 1 and 1.0 differ. Among integers, signed or
// unsigned storage must not matter, because the same number can be held either way.
bool same_number(const Json& a, const Json& b) {
    const bool a_integer = a.is_number_integer();
    if (a_integer != b.is_number_integer()) return false;
    if (!a_integer) return a.get<double>() == b.get<double>();
    // Two unsigned values are compared as unsigned, since those above the signed 64-bit maximum
    // would not survive being read as std::int64_t.
    if (a.is_number_unsigned() && b.is_number_unsigned())
        return a.get<std::uint64_t>() == b.get<std::uint64_t>();
    if (a.is_number_unsigned() || b.is_number_unsigned()) {
        // One is a signed value; equal only when both are non-negative and the same.
        const Json& signed_one = a.is_number_unsigned() ? b : a;
        const Json& unsigned_one = a.is_number_unsigned() ? a : b;
        // The sign is tested before the cast: -1 would otherwise become 18446744073709551615 and
        // match that unsigned value, whereas a signed 5 and an unsigned 5 do match.
        const auto s = signed_one.get<std::int64_t>();
        return s >= 0 && static_cast<std::uint64_t>(s) == unsigned_one.get<std::uint64_t>();
    }
    return a.get<std::int64_t>() == b.get<std::int64_t>();
}

bool same_json(const Json& a, const Json& b) {
    // Numbers are settled before the type comparison, because signed and unsigned integers have
    // different type() values and would be rejected there.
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
        // With equal sizes and distinct keys, finding each key of a in b is enough; no second pass
        // from b to a is needed.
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

std::optional<cloud::RegistryMod> read_mod_ref(Value value) {
    static constexpr std::array<std::string_view, 2> keys = {"modId", "version"};
    // The bindings follow the order of keys, so the two lists must change together.
    const auto [id_member, version_member] = pick_members(value, keys);
    auto id = trimmed_text_field(id_member);
    // An element without a usable id is dropped whole; a missing or blank version only leaves that
    // field absent.
    if (!id) return std::nullopt;
    return cloud::RegistryMod{std::move(*id), trimmed_text_field(version_member)};
}

namespace {

// A record's members and its content's, each looked up once: a listing holds thousands.
enum RecordKey { Content, Revision, DateAdded, CreatedAt, UpdatedAt };
// RecordKey values index what pick_members returns for this array, so both must keep the same
// order: Revision is 1 and record_keys[1] is "revision".
constexpr std::array<std::string_view, 5> record_keys = {"content", "revision", "dateAdded",
                                                         "createdAt", "updatedAt"};
enum ContentKey {
    Name, Description, Version, Icon, IconColor, Uploader, UploaderName, UploaderId,
    GameVersion, VsVersion, Mods
};
// The order must match ContentKey in the same way: VsVersion is 9, and "vsVersion" is element 9. A
// key inserted in only one of them would shift every later field without a compile error.
constexpr std::array<std::string_view, 11> content_keys = {
    "name",       "description", "version",     "icon",        "iconColor", "uploader",
    "uploaderName", "uploaderId", "gameVersion", "vsVersion", "mods"};

std::optional<double> record_time(const std::optional<Value>& member) {
    const std::string_view text = trimmed_text_view(member);
    if (text.empty()) return std::nullopt;
    return parse_timestamp_ms(text);
}

// Text such as "4" is no number and gives 1, as do 0 and -3; a fraction above 1, such as 2.5, is
// kept as it is.
double revision_of(const std::optional<Value>& revision) {
    if (!revision || !revision->is_number()) return 1;
    const double value = revision->get_double();
    return value < 1 ? 1 : value;
}

}  // namespace

std::optional<cloud::RegistryEntry> modlist_from_online_record(std::string_view registry_id,
                                                               Value record, bool complete) {
    const auto members = pick_members(record, record_keys);
    if (!members[Content] || !members[Content]->is_object()) return std::nullopt;
    const auto content = pick_members(*members[Content], content_keys);

    cloud::RegistryEntry entry;
    entry.registryId = std::string(registry_id);
    entry.name = trimmed_text_field(content[Name]);
    entry.description = trimmed_text_field(content[Description]);
    entry.version = trimmed_text_field(content[Version]);
    entry.icon = clean_icon_name(trimmed_text_field(content[Icon]));
    entry.iconColor = clean_icon_name(trimmed_text_field(content[IconColor]));
    entry.uploader = trimmed_text_field(content[Uploader]);
    // The second key is read only when the first gave nothing after trimming, so a blank uploader
    // also falls back to uploaderName. gameVersion and vsVersion work the same way.
    if (!entry.uploader) entry.uploader = trimmed_text_field(content[UploaderName]);
    entry.uploaderId = trimmed_text_field(content[UploaderId]);
    entry.gameVersion = trimmed_text_field(content[GameVersion]);
    if (!entry.gameVersion) entry.gameVersion = trimmed_text_field(content[VsVersion]);
    if (const auto& mods = content[Mods]; mods && mods->is_array()) {
        entry.mods.reserve(mods->size());
        for (const Value item : mods->elements()) {
            // Elements without an id are skipped, so entry.mods can be shorter than the array and
            // its positions need not match.
            if (auto mod = read_mod_ref(item)) entry.mods.push_back(std::move(*mod));
        }
    }
    entry.revision = revision_of(members[Revision]);
    // dateAdded stands in for each time separately: a record with only updatedAt and dateAdded
    // gets its creation time from dateAdded and keeps its own update time.
    const auto added = record_time(members[DateAdded]);
    entry.createdMs = record_time(members[CreatedAt]);
    if (!entry.createdMs) entry.createdMs = added;
    entry.updatedMs = record_time(members[UpdatedAt]);
    if (!entry.updatedMs) entry.updatedMs = added;
    entry.complete = complete;
    return entry;
}

double read_revision(Value record) { return revision_of(record.find("revision")); }

bool same_list_content(const Json& a, const Json& b) {
    // Other members, such as name or version, do not affect the result. A missing exclusive equals
    // null but not false.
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
        // Ids without usable content are left out, so the result can be shorter than slot_ids;
        // each pair carries its id for that reason. An id given twice yields two copies.
        if (auto content = record_content(slots_record, id)) out.push_back(std::move(*content));
    }
    return out;
}

}  // namespace tovrin::modlists
