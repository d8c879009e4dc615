// ModList: the reply of every command that lists or changes the installed mods — the records,
// the folders that were searched and the data folder — and its compact JSON form.
//
// A plain value; any thread. Declared once for JSON, the type registry and the page's TypeScript.
// The long work on a list's records (its text, a copy) is spread over the oneTBB pool, the
// calling thread taking part; each record is touched by one task.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/describe/describe.h"
#include "core/mods/installed_mod.h"

namespace tovrin::mods {

struct ModList {
    std::vector<InstalledMod> mods;        // in the order the scan produced them
    std::vector<std::string> searchPaths;  // the folders the game searches, in search order
    std::string dataDir;
    bool clientSettingsFound = false;  // false until the game has written clientsettings.json

    bool operator==(const ModList&) const = default;
};

// The list as compact JSON (no blanks, no line breaks), keys in field order, every key written
// (absent optionals as null), sizes and times as doubles in their shortest exact form: byte for
// byte the described form, with the records' texts written in parallel.
std::string write_mod_list(const ModList& list);

// The reply writers call to_json_text unqualified, so a ModList reply is written with this
// overload (found by argument-dependent lookup): write_mod_list.
inline std::string to_json_text(const ModList& list) { return write_mod_list(list); }

// A copy of every record, made in parallel.
std::vector<InstalledMod> copy_mod_records(const std::vector<InstalledMod>& mods);

// The text of a list around its records: write_mod_list gives `opening`, then the records'
// texts joined by commas, then `closing` (the other keys). `mods` is the described form's first
// key, which a test holds to.
struct ModListFrame {
    static constexpr std::string_view opening = R"({"mods":[)";
    std::string closing;  // from the "]" that ends the records
};
ModListFrame mod_list_frame(const std::vector<std::string>& search_paths,
                            const std::string& data_dir, bool client_settings_found);

}  // namespace tovrin::mods

namespace tovrin {

template <>
inline constexpr auto describe<mods::ModList> = desc::record(
    "ModList", desc::doc("The installed mods with the folders that were searched."),
    desc::field("mods", &mods::ModList::mods),
    desc::field("searchPaths", &mods::ModList::searchPaths),
    desc::field("dataDir", &mods::ModList::dataDir),
    desc::field("clientSettingsFound", &mods::ModList::clientSettingsFound,
                desc::doc("False when clientsettings.json is missing (the game hasn't been started "
                          "yet).")));

template <>
inline constexpr bool json_text_preferred<mods::ModList> = true;

}  // namespace tovrin
