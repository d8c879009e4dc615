// Rendering a modlist as an A4 PDF that a person reads and prints and that the manager imports
// again: the list and its config files travel in the document information as Base64 payloads
// ("TOVRIN:MODLIST:" in Subject, "TOVRIN:CONFIG:" in Keywords).
//
// Pure; never fails; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modlists/format/modlist.h"

namespace tovrin::modlists {

inline constexpr std::string_view kModlistMarker = "TOVRIN:MODLIST:";
inline constexpr std::string_view kConfigMarker = "TOVRIN:CONFIG:";

// The manager's own page on the Mod DB, linked from the note under the title.
inline constexpr std::string_view kManagerModDbPage = "https://mods.vintagestory.at/tovrin";

struct PdfModRow {
    std::string text;
    std::optional<std::string> version;
    std::optional<std::string> url;  // the mod's Mod DB page
};

struct PdfExportInput {
    std::vector<PdfModRow> rows;
    std::optional<std::vector<ModlistConfig>> configs;  // the Keywords payload
    Modlist list;                                       // without config data of its own
};

// A PDF text string: the bytes when every character is ASCII, otherwise UTF-16BE after FE FF.
std::string pdf_text_string(std::string_view utf8);

// The bytes of the PDF (version 1.5).
std::string render_modlist_pdf(const PdfExportInput& input);

}  // namespace tovrin::modlists
