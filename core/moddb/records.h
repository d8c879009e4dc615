// Conversion of the Mod DB's JSON objects into the manager's records (model.h), by the member
// rules of member_rules.h. Forgiving: a missing, blank or mistyped member gives an absent field,
// and a record is dropped only when a member it cannot do without is missing. Conversion does no
// input or output; links are resolved against `base` (the Mod DB site's address, no trailing
// "/"), and a link that is not http(s) then is absent. The objects are json::Value handles (a
// Document's tape or a tree). Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/json/document.h"
#include "core/json/json.h"
#include "core/moddb/model.h"

namespace tovrin::moddb {

// A game-version item; nothing without a `tagid` or a `name`.
std::optional<NamedTag> read_game_version(json::Value item);

// A catalogue item; nothing when its `modid` gives no integer.
std::optional<ModDbListEntry> read_list_entry(json::Value item, std::string_view base);

// A screenshot; nothing without a usable `mainfile` link.
std::optional<ModDbScreenshot> read_screenshot(json::Value item, std::string_view base);

// A release, its `compatible` flag for `target`; nothing without a usable `mainfile` link, or
// with neither `modversion` nor `version`.
std::optional<ModDbRelease> read_release(json::Value item,
                                         const std::optional<std::string>& target, bool exact,
                                         std::string_view base);

// Everything about one mod, from the `mod` object of a single-mod answer. Always succeeds.
ModDbInfo read_mod_info(std::string_view lookup_id, json::Value mod,
                        const std::optional<std::string>& target, bool exact, double fetched_ms,
                        std::string_view base);

// The logo link of a single-mod answer: `logofiledb`, else `logofile`.
std::optional<std::string> mod_logo_url(json::Value mod, std::string_view base);

}  // namespace tovrin::moddb
