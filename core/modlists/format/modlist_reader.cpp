// Reading modlist text: the JSON stages with key normalisation, then the strictly typed fill of
// the model.

#include <array>
#include <cmath>
#include <span>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "core/describe/json_errors.h"
#include "core/json/dispose.h"
#include "core/json/document.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/format/packed_config.h"
#include "core/mods/unicode_case.h"
#include "core/text/white_space.h"

namespace tovrin::modlists {

namespace {

using json::Json;
using ReadError = std::optional<std::string>;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void normalize_keys(Json& value);

// Rebuilds an object whose keys change: the values are moved, never copied, and an index of the
// keys made so far keeps this linear for objects with many members. A key that then repeats an
// earlier one keeps the earlier place with the later value, as the readers keep repeats.
void rebuild_with_normalized_keys(Json::object_t& members) {
    Json::object_t rebuilt;
    auto& out = static_cast<Json::object_t::Container&>(rebuilt);
    try {
        out.reserve(members.size());
        std::unordered_map<std::string, std::size_t> index;
        for (auto& [key, child] : members) {
            std::string lowered = mods::lower_case_first(key);
            const auto [found, inserted] = index.try_emplace(lowered, out.size());
            if (inserted) {
                out.emplace_back(std::move(lowered), std::move(child));
            } else {
                Json& kept = out[found->second].second;
                json::dispose(kept);
                kept = std::move(child);
            }
        }
    } catch (...) {
        // Out of memory half-way: what was moved over goes without allocating, the rest stays
        // in the tree for its owner to dispose of.
        for (auto& member : out) json::dispose(member.second);
        throw;
    }
    members.clear();  // only nulls are left in it
    static_cast<Json::object_t::Container&>(members).swap(out);
}

// Whether lower-casing the first letter leaves `key` as it is, decided without the Unicode tables
// for the keys of real files (they start with an ASCII letter that is lower case already).
bool starts_lower_case(const std::string& key) {
    if (key.empty()) return true;
    const auto first = static_cast<unsigned char>(key[0]);
    if (first < 0x80) return !(first >= 'A' && first <= 'Z');
    return mods::lower_case_first(key) == key;
}

// Gives the key of every object in the tree its first letter in lower case, in place.
void normalize_keys(Json& value) {
    if (value.is_array()) {
        for (Json& item : value.get_ref<Json::array_t&>()) normalize_keys(item);
        return;
    }
    if (!value.is_object()) return;
    auto& members = value.get_ref<Json::object_t&>();
    bool keys_change = false;
    for (auto& [key, child] : members) {
        normalize_keys(child);
        keys_change = keys_change || !starts_lower_case(key);
    }
    if (keys_change) rebuild_with_normalized_keys(members);
}

// --- the typed fill ---
//
// Read from a json::Value, which serves a tree and a Document alike. Keys are matched as the
// normalisation above would leave them (first letter lower case, the last of coinciding keys
// winning), so the tree is not rebuilt first and its texts stay where they are.

using json::Value;

// Whether `key`, its first character lower-cased, is `wanted` (which starts lower case).
bool key_reads_as(std::string_view key, std::string_view wanted) {
    if (key.empty()) return wanted.empty();
    const auto first = static_cast<unsigned char>(key[0]);
    if (first >= 0x80) return mods::lower_case_first(key) == wanted;
    const char lowered = first >= 'A' && first <= 'Z' ? static_cast<char>(first - 'A' + 'a')
                                                       : static_cast<char>(first);
    return key.size() == wanted.size() && !wanted.empty() && lowered == wanted[0] &&
           key.substr(1) == wanted.substr(1);
}

// The member of `object` whose key reads as `key`; of several, the last.
std::optional<Value> member_of(Value object, std::string_view key) {
    std::optional<Value> found;
    for (const auto member : object.members())
        if (key_reads_as(member.key(), key)) found = member.value();
    return found;
}

// A record given as an object of its keys, or as an array of its values in key order.
class RecordView {
public:
    RecordView(Value value, std::span<const std::string_view> keys) : value_(value), keys_(keys) {
        if (value_.is_array())
            for (const Value element : value_.elements()) elements_.push_back(element);
    }

    ReadError check(std::string_view name) const {
        if (value_.is_object()) return std::nullopt;
        if (value_.is_array()) {
            if (elements_.size() > keys_.size())
                return json_detail::invalid_length(
                    elements_.size(), fmt::format("struct {} with {} elements", name, keys_.size()));
            return std::nullopt;
        }
        return json_detail::invalid_type(value_, fmt::format("struct {}", name));
    }

    // The member at field position `index`; none when missing.
    std::optional<Value> member(std::size_t index) const {
        if (value_.is_array())
            return index < elements_.size() ? std::optional<Value>(elements_[index]) : std::nullopt;
        return member_of(value_, keys_[index]);
    }

private:
    Value value_;
    std::span<const std::string_view> keys_;
    std::vector<Value> elements_;  // of an array, at most a few more than keys_
};

using Member = std::optional<Value>;

bool absent(const Member& v) { return !v || v->is_null(); }

ReadError read_text(const Member& v, std::optional<std::string>& out) {
    if (absent(v)) return std::nullopt;
    if (!v->is_string()) return json_detail::invalid_type(*v, "a string");
    out = std::string(v->get_string());
    return std::nullopt;
}

ReadError read_flag(const Member& v, std::optional<bool>& out) {
    if (absent(v)) return std::nullopt;
    if (!v->is_boolean()) return json_detail::invalid_type(*v, "a boolean");
    out = v->get_boolean();
    return std::nullopt;
}

// A number the list cannot hold as a finite value (1e999 reads as infinity, JSON5 spells NaN) is
// refused: it would be written back as null, and the stored list would no longer read.
ReadError read_revision(const Member& v, double& out) {
    if (!v) return std::nullopt;
    if (!v->is_number()) return json_detail::invalid_type(*v, "f64");
    const double value = v->get_double();
    if (!std::isfinite(value))
        return fmt::format("invalid value: floating point `{}`, expected a finite f64", value);
    out = value;
    return std::nullopt;
}

ReadError read_texts(const Member& v, std::optional<std::vector<std::string>>& out) {
    if (absent(v)) return std::nullopt;
    if (!v->is_array()) return json_detail::invalid_type(*v, "a sequence");
    std::vector<std::string> texts;
    texts.reserve(v->size());
    for (const Value item : v->elements()) {
        if (!item.is_string()) return json_detail::invalid_type(item, "a string");
        texts.emplace_back(item.get_string());
    }
    out = std::move(texts);
    return std::nullopt;
}

constexpr std::array<std::string_view, 5> kModKeys = {
    "modId", "version", "isActive", "configurationFileName", "configurationContent"};
constexpr std::array<std::string_view, 4> kConfigKeys = {"modId", "fileName", "relativePath",
                                                         "content"};
constexpr std::array<std::string_view, 7> kSubscriptionKeys = {
    "registryId",      "syncedRevision",  "lastKnownRemoteRevision", "subscribedAtUtc",
    "lastSyncedAtUtc", "lastCheckedAtUtc", "uploaderId"};
constexpr std::array<std::string_view, 4> kPublishedKeys = {"registryId", "revision",
                                                            "publishedAtUtc", "fingerprint"};

ReadError read_mod(Value value, ModlistMod& mod) {
    const RecordView r(value, kModKeys);
    if (auto e = r.check("ModlistMod")) return e;
    if (auto e = read_text(r.member(0), mod.modId)) return e;
    if (auto e = read_text(r.member(1), mod.version)) return e;
    if (auto e = read_flag(r.member(2), mod.isActive)) return e;
    if (auto e = read_text(r.member(3), mod.configurationFileName)) return e;
    return read_text(r.member(4), mod.configurationContent);
}

ReadError read_config(Value value, ModlistConfig& config) {
    const RecordView r(value, kConfigKeys);
    if (auto e = r.check("ModlistConfig")) return e;
    if (auto e = read_text(r.member(0), config.modId)) return e;
    if (auto e = read_text(r.member(1), config.fileName)) return e;
    if (auto e = read_text(r.member(2), config.relativePath)) return e;
    return read_text(r.member(3), config.content);
}

ReadError read_subscription(Value value, OnlineSubscription& link) {
    const RecordView r(value, kSubscriptionKeys);
    if (auto e = r.check("OnlineSubscription")) return e;
    if (auto e = read_text(r.member(0), link.registryId)) return e;
    if (auto e = read_revision(r.member(1), link.syncedRevision)) return e;
    if (auto e = read_revision(r.member(2), link.lastKnownRemoteRevision)) return e;
    if (auto e = read_text(r.member(3), link.subscribedAtUtc)) return e;
    if (auto e = read_text(r.member(4), link.lastSyncedAtUtc)) return e;
    if (auto e = read_text(r.member(5), link.lastCheckedAtUtc)) return e;
    return read_text(r.member(6), link.uploaderId);
}

ReadError read_published(Value value, PublishedLink& link) {
    const RecordView r(value, kPublishedKeys);
    if (auto e = r.check("PublishedLink")) return e;
    if (auto e = read_text(r.member(0), link.registryId)) return e;
    if (auto e = read_revision(r.member(1), link.revision)) return e;
    if (auto e = read_text(r.member(2), link.publishedAtUtc)) return e;
    return read_text(r.member(3), link.fingerprint);
}

template <class T, class ReadItem>
ReadError read_records(const Member& v, std::optional<std::vector<T>>& out, ReadItem read_item) {
    if (absent(v)) return std::nullopt;
    if (!v->is_array()) return json_detail::invalid_type(*v, "a sequence");
    std::vector<T> items;
    items.reserve(v->size());
    for (const Value element : v->elements()) {
        if (auto e = read_item(element, items.emplace_back())) return e;
    }
    out = std::move(items);
    return std::nullopt;
}

template <class T, class ReadItem>
ReadError read_link(const Member& v, std::optional<T>& out, ReadItem read_item) {
    if (absent(v)) return std::nullopt;
    T link;
    if (auto e = read_item(*v, link)) return e;
    out = std::move(link);
    return std::nullopt;
}

ReadError read_modlist(Value o, Modlist& list) {
    if (auto e = read_text(member_of(o, "name"), list.name)) return e;
    if (auto e = read_text(member_of(o, "description"), list.description)) return e;
    if (auto e = read_text(member_of(o, "icon"), list.icon)) return e;
    if (auto e = read_text(member_of(o, "iconColor"), list.iconColor)) return e;
    if (auto e = read_text(member_of(o, "version"), list.version)) return e;
    if (auto e = read_text(member_of(o, "gameVersion"), list.gameVersion)) return e;
    if (auto e = read_text(member_of(o, "uploader"), list.uploader)) return e;
    if (auto e = read_texts(member_of(o, "disabledEntries"), list.disabledEntries)) return e;
    if (auto e = read_records(member_of(o, "mods"), list.mods, read_mod)) return e;
    if (auto e = read_records(member_of(o, "configurations"), list.configurations, read_config))
        return e;
    if (auto e = read_flag(member_of(o, "includeModStatus"), list.includeModStatus)) return e;
    if (auto e = read_flag(member_of(o, "includeModVersions"), list.includeModVersions)) return e;
    if (auto e = read_flag(member_of(o, "exclusive"), list.exclusive)) return e;
    if (auto e = read_link(member_of(o, "onlineSubscription"), list.onlineSubscription,
                           read_subscription))
        return e;
    return read_link(member_of(o, "published"), list.published, read_published);
}

Result<Modlist, std::string> modlist_of(Value value, PackedContents contents) {
    if (!value.is_object()) return Err{std::string("The file is not a modlist.")};
    Modlist list;
    if (auto error = read_modlist(value, list))
        return Err{fmt::format("The modlist is damaged: {}", *error)};
    if (contents == PackedContents::unpack) {
        if (auto unpacked = unpack_packed_contents(list); !unpacked)
            return Err{std::move(unpacked).error()};
    }
    return list;
}

// The text, without its leading byte-order marks and surrounding white space, as strict JSON or
// else JSON5. A tree, not a Document: a list too large for memory must still be refused with an
// answer, so its tree is released through dispose, and a Document that falls back to a tree
// (when the tape can't be allocated) frees that with nlohmann's destructor, which allocates.
// The text without its byte-order marks and surrounding white space; an error when nothing is left.
Result<std::string_view, std::string> list_text(std::string_view text) {
    while (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    text = trim_white_space(text);
    if (text.empty()) return Err{std::string("The file is empty.")};
    return text;
}

Result<Json, std::string> lenient_tree(std::string_view text) {
    auto lenient = json::parse_json5(text);
    if (!lenient) return Err{fmt::format("The file is not valid JSON: {}", lenient.error().text())};
    return std::move(lenient).value();
}

Result<Json, std::string> list_tree(std::string_view text) {
    auto trimmed = list_text(text);
    if (!trimmed) return Err{std::move(trimmed).error()};
    if (auto value = json::parse_json(*trimmed)) return std::move(value).value();
    return lenient_tree(*trimmed);
}

}  // namespace

Result<Json, std::string> parse_json_value_text(std::string_view text) {
    auto value = list_tree(text);
    if (!value) return Err{std::move(value).error()};
    const json::DisposedTree disposed(*value);
    normalize_keys(*value);
    return std::move(*value);
}

Result<Modlist, std::string> parse_modlist_text(std::string_view text, PackedContents contents) {
    auto trimmed = list_text(text);
    if (!trimmed) return Err{std::move(trimmed).error()};
    // Strict JSON, nearly every list, is read from the text without a tree.
    if (auto document = json::Document::parse(*trimmed)) return modlist_of(document->root(), contents);
    auto value = lenient_tree(*trimmed);
    if (!value) return Err{std::move(value).error()};
    const json::DisposedTree disposed(*value);
    return modlist_of(*value, contents);
}

StatusOf<std::string> unpack_packed_contents(Modlist& list) {
    if (!list.mods) return ok_status;
    UnpackBudget budget;
    for (ModlistMod& mod : *list.mods) {
        if (!mod.configurationContent) continue;
        mod.configurationContent = decode_br64(*mod.configurationContent, budget);
        if (budget.exceeded)
            return Err{fmt::format(
                "The modlist is damaged: its packed config files unpack to more than {} MiB",
                kMaxUnpackedListBytes >> 20)};
    }
    return ok_status;
}

Result<std::vector<ModlistConfig>, std::string> read_config_entries(Json& value) {
    std::optional<std::vector<ModlistConfig>> configs;
    if (auto error = read_records(Member(value), configs, read_config))
        return Err{std::move(*error)};
    return configs.value_or(std::vector<ModlistConfig>{});
}

}  // namespace tovrin::modlists
