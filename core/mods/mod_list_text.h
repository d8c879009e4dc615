// ModListText: the installed mods' reply with each record already written as its JSON text. A scan
// writes the texts while it reads the mods, and the installed-mods cache shares them with every
// reply made from it, so that a reply copies and frees no record. Its JSON is byte for byte
// write_mod_list of the same records, and the page's declarations call it ModList.
//
// Plain values; any thread. Texts once shared are never changed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/mods/installed_mod.h"
#include "core/mods/mod_list.h"

namespace tovrin::mods {

// The compact JSON text of each record, in the records' order.
using RecordTexts = std::vector<std::string>;

struct ModListText {
    std::shared_ptr<const RecordTexts> records;  // never null
    std::vector<std::string> searchPaths;
    std::string dataDir;
    bool clientSettingsFound = false;
};

// The compact JSON text of one record, as write_mod_list writes it.
std::string write_record_text(const InstalledMod& mod);

// The text of every record, written in parallel.
RecordTexts write_record_texts(const std::vector<InstalledMod>& mods);

// The list's JSON: the frame of write_mod_list around the records' texts joined by commas.
std::string write_mod_list(const ModListText& list);

// Replies of this type are written with this overload (found by argument-dependent lookup).
inline std::string to_json_text(const ModListText& list) { return write_mod_list(list); }

}  // namespace tovrin::mods

namespace tovrin {

template <>
inline constexpr bool json_text_preferred<mods::ModListText> = true;

template <>
struct sent_as<mods::ModListText> {
    using type = mods::ModList;
};

}  // namespace tovrin
