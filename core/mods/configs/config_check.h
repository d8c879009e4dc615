// The syntax check of a configuration file's text, the same for reading, saving and modlists.
// Pure; any thread; never throws (the YAML reader's exceptions are caught here).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/json/json.h"
#include "core/result.h"

namespace tovrin::mods {

// YAML (`is_yaml`): the text must hold exactly one well-formed document (an empty text, one of
// only blanks or comments, and a text with a second document are errors); success carries no
// tree; failure is "Not valid YAML: {}" with the YAML reader's message.
// JSON: leading U+FEFF characters skipped, then strict JSON, then JSON5; success carries the
// parsed tree (members in file order); failure is "Not valid JSON: {}" with the JSON5 reader's
// message.
Result<std::optional<json::Json>, std::string> parse_yaml_config(bool is_yaml,
                                                                 std::string_view text);

}  // namespace tovrin::mods
