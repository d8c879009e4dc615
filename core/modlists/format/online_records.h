// Reading the community store's records of published modlists: a record is an object whose
// `content` is the list (in the modlist shape) and whose other members carry its revision and
// times. Malformed members read as missing; nothing here fails.
//
// Pure functions over JSON values (a Document's or a tree's); any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cloud/registry_entry.h"
#include "core/json/document.h"
#include "core/json/json.h"

namespace tovrin::modlists {

// The listing entry of one record; none when the record or its `content` is not an object.
// `complete` is copied into the entry.
std::optional<cloud::RegistryEntry> modlist_from_online_record(std::string_view registry_id,
                                                               json::Value record, bool complete);

// The record's numeric `revision`, raised to 1 when below; 1 when there is none.
double read_revision(json::Value record);

// Whether two contents carry equal `mods`, `configurations`, `exclusive` and `disabledEntries`
// (a missing member counts as null). Numbers are equal only in the same written form: 1 differs
// from 1.0; the order of keys does not count.
bool same_list_content(const json::Json& a, const json::Json& b);

// For each id in order whose record member is an object with an object `content`, the id and a
// copy of that content.
std::vector<std::pair<std::string, json::Json>> slot_contents_for_migration(
    const std::vector<std::string>& slot_ids, const json::Json& slots_record);

// One element of an online list's `mods`: its trimmed, non-blank text `modId` and optional
// trimmed `version`; none without a usable id.
std::optional<cloud::RegistryMod> read_mod_ref(json::Value value);

// The member `key` of a record of records, when it is an object whose `content` is an object:
// the key and a copy of that content.
std::optional<std::pair<std::string, json::Json>> record_content(const json::Json& records,
                                                                 std::string_view key);

}  // namespace tovrin::modlists
