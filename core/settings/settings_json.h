// The exact JSON form of Settings, as the settings file holds it and as it travels to the page,
// and the strict reader of that file's text.
//
// Writing: the 28 keys in declaration order, every one always (an empty optional text is null),
// then the members of unknown_fields in their order (one whose key is a known key is left out);
// inside "modUsage" counted, longSessions, mods; inside each profile name, gameDirectory,
// dataDirectory, targetGameVersion, customShortcutPath; maps in ascending byte order of their
// keys. Texts are UTF-8 as they are, with only `"`, `\` and the characters below U+0020 escaped;
// doubles in the shortest form that reads back the same, with ".0" on whole numbers.
//
// Reading (read_settings_text), on the text after any leading byte-order marks:
// - one strict JSON value, nothing but white space after it, and it must be an object;
// - keys match the 28 known keys exactly, after escapes are resolved; a known key given twice in
//   the top level, a profile or "modUsage" fails the whole text;
// - each known value must have its key's type: bool only true/false; u32 only an integer from 0
//   to 4294967295 written without point or exponent; null only for an optional text; maps of
//   texts or counts keep the later value of a repeated key; a missing key takes its default;
// - an unknown top-level key is kept in unknown_fields with its whole value, at the place of its
//   first occurrence with its last value; an unknown key inside a profile or "modUsage" is
//   dropped.
// Every failure is a JsonError whose text names line and column of the fault.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include "core/json/json.h"
#include "core/result.h"
#include "core/settings/settings.h"

namespace tovrin {

// The settings as an ordered JSON object in the form above.
json::Json settings_to_json(const Settings& settings);

// The text of the settings file: two-space indentation, LF line ends, no final line break.
std::string settings_file_text(const Settings& settings);

// The compact form the page receives inside the detected environment (no blanks or breaks).
std::string settings_json(const Settings& settings);

// The strict reader. `text` must not start with a byte-order mark (the loader removes them).
Result<Settings, json::JsonError> read_settings_text(std::string_view text);

}  // namespace tovrin
