/*
 * Trims optional texts, turning blank ones into none, and builds the distinct entries on top of
 * that: a set of trimmed, lower-cased ids decides which entry comes first, and the id list is
 * derived from the entries kept.
 */
#include "core/modlists/format/modlist_entries.h"

#include <unordered_set>

#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::modlists {

namespace {

constexpr std::size_t kMaxIconLength = 64;

// Explicit ranges keep the test independent of the locale, and every byte of a non-ASCII character
// fails it.
bool is_icon_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

}  // namespace

std::optional<std::string> clean_icon_name(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string_view trimmed = trim_white_space(*text);
    // size() counts bytes, which equals characters for any name accepted below, since those are
    // all ASCII.
    if (trimmed.empty() || trimmed.size() > kMaxIconLength) return std::nullopt;
    for (char c : trimmed) {
        if (!is_icon_character(c)) return std::nullopt;
    }
    return std::string(trimmed);
}

std::optional<std::string> trimmed_text(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string_view trimmed = trim_white_space(*text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::optional<std::string> mod_id_of(const std::optional<std::string>& mod_id) {
    return trimmed_text(mod_id);
}

std::vector<const ModlistMod*> distinct_entries(const Modlist& list) {
    std::vector<const ModlistMod*> out;
    if (!list.mods) return out;
    std::unordered_set<std::string> seen;
    seen.reserve(list.mods->size());
    out.reserve(list.mods->size());
    for (const ModlistMod& mod : *list.mods) {
        const auto id = mod_id_of(mod.modId);
        if (!id) continue;
        // insert reports true only for an unseen id: after " Foo ", an entry "foo" is skipped.
        if (seen.insert(ascii_lowercase(*id)).second) out.push_back(&mod);
    }
    return out;
}

std::vector<std::string> distinct_lower_ids(const Modlist& list) {
    std::vector<std::string> ids;
    // The id can be dereferenced without a check because distinct_entries has left out entries
    // without one.
    for (const ModlistMod* mod : distinct_entries(list))
        ids.push_back(ascii_lowercase(*mod_id_of(mod->modId)));
    return ids;
}

}  // namespace tovrin::modlists
