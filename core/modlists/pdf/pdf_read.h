// Reading the list back out of a modlist PDF: the trailer's Info dictionary (direct, by reference,
// or inside an object stream), its Subject payload with the list and its Keywords payload with
// the config files. A payload is raw JSON or Base64 (white space anywhere tolerated).
//
// Pure; any thread. Every failure is the message shown to the player.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modlists/format/modlist.h"
#include "core/result.h"

namespace tovrin::modlists {

struct ConfigList {
    std::optional<std::vector<ModlistConfig>> configurations;
};

// The list in the PDF's bytes, its Keywords' config files merged in. Failures: "The PDF could not
// be read: {}", "This PDF wasn't made by Tovrin (it has no modlist data).", "The modlist data in
// this PDF is damaged.", "The config data in this PDF is damaged.", and the messages of the
// modlist and config list readers. qpdf's descriptions name the file as `file_name`.
Result<Modlist, std::string> read_modlist_pdf(std::string_view bytes, const std::string& file_name);

// NULs removed and the text trimmed; raw JSON when it starts with "{" or "[", otherwise Base64
// without any white space, required to be UTF-8 and not blank. None when that fails.
std::optional<std::string> decode_pdf_payload(std::string_view text);

// An object with an optional `configurations` list (or an array whose one element is that list).
Result<ConfigList, std::string> parse_config_list(std::string_view text);

// Appends the config list's entries with a non-blank modId and a content that the list does not
// already hold (all four fields equal); the list's configurations becomes present.
void merge_config_list(Modlist& list, const ConfigList& configs);

}  // namespace tovrin::modlists
