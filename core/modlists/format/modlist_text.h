// The one reader and the one writer of modlist text. The reader is lenient: byte-order marks,
// JSON5, keys whose first letter is capitalised, unknown keys, and entries and links given as
// arrays of their values in key order. The writer is strict and fixed: two-space indentation, the
// keys in their fixed order, absent fields left out, older-shape config contents packed where
// that pays. Its text is what callers store byte for byte and fingerprint.
//
// Pure functions; any thread. Failures are the messages shown to the player; callers reading a
// file wrap them with its path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/json/json.h"
#include "core/modlists/format/modlist.h"
#include "core/result.h"

namespace tovrin::modlists {

// The first stage of every reader of modlist-shaped text: leading U+FEFF marks and surrounding
// white space dropped ("The file is empty." when nothing is left), strict JSON, else JSON5 ("The
// file is not valid JSON: {}" with the JSON5 reader's words), then the first character of every
// key at every depth fully lower-cased; where two keys of one object then coincide, the one
// whose first occurrence comes later wins.
Result<json::Json, std::string> parse_json_value_text(std::string_view text);

// Whether a reader unpacks the packed configurationContent texts, or keeps them as stored for a
// caller that only looks at the entries and counts the config files (listing, summaries).
enum class PackedContents { unpack, keep };

// The whole reader: "The file is not a modlist." for a value that is not an object, "The modlist
// is damaged: {}" for the first value of a wrong type. Packed configurationContent is unpacked
// within one UnpackBudget for the list; past it the list is refused as damaged ("The modlist is
// damaged: its packed config files unpack to more than 32 MiB").
Result<Modlist, std::string> parse_modlist_text(std::string_view text,
                                                PackedContents contents = PackedContents::unpack);

// The unpacking step of the reader, for a list read with its packed texts kept: the same budget
// and the same refusal. A refused list may be left partly unpacked.
StatusOf<std::string> unpack_packed_contents(Modlist& list);

// The `configurations` entries of a (normalised) JSON value read as the modlist reader reads
// them; the failure is the description of the first wrong value.
Result<std::vector<ModlistConfig>, std::string> read_config_entries(json::Json& value);

// The list as a JSON object with the keys in file order and absent fields left out; links always
// carry `registryId` (null when absent) and their revisions. configurationContent is packed only
// with `pack_contents`.
json::Json modlist_json(const Modlist& list, bool pack_contents);

// A configurations entry as a JSON object, absent fields left out.
json::Json config_entry_json(const ModlistConfig& config);

// The stored text: modlist_json with packing, written with the pretty layout.
std::string write_modlist_json(const Modlist& list);

}  // namespace tovrin::modlists
