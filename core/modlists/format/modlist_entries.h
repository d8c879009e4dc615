// Two rules every user of the modlist model shares: the icon rule of lists, groups and online
// lists, and the distinct entries of a list (the first entry of each mod id; later repetitions
// stay in the file but count nowhere). Mod ids of entries are trimmed and compared ignoring ASCII
// case; a blank id is no id.
//
// Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modlists/format/modlist.h"

namespace tovrin::modlists {

// The trimmed text when it is 1 to 64 characters, each an ASCII letter, digit, "-" or "_";
// absent otherwise (and for an absent text).
std::optional<std::string> clean_icon_name(const std::optional<std::string>& text);

// The text trimmed, or none when it is absent or blank.
std::optional<std::string> trimmed_text(const std::optional<std::string>& text);

// An entry's or config's mod id: trimmed, none when absent or blank.
std::optional<std::string> mod_id_of(const std::optional<std::string>& mod_id);

// The entries of `mods` with an id, the first per id (ASCII case ignored), in list order. The
// pointers point into `list.mods`.
std::vector<const ModlistMod*> distinct_entries(const Modlist& list);

// The trimmed ids of the distinct entries with ASCII letters lower-cased, in order.
std::vector<std::string> distinct_lower_ids(const Modlist& list);

}  // namespace tovrin::modlists
