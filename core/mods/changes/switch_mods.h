// Switching installed mods on and off the way the game does: a mod is off while
// "clientsettings.json" lists it in `stringListSettings`.`disabledMods`. One call edits the list
// once for all the chosen mods and writes the file only when the list changed.
//
// The caller (the command) makes sure the game is not running, holds the mods refresh lock so that
// no rescan interleaves, passes its copy of the last listing, and afterwards opens the folder
// watcher's quiet window when the file was written, then rescans. The read-modify-write itself
// runs under the client-settings module's lock, so a switch never loses a concurrent writer's
// change (an update or a modlist being applied). Blocks on file work; nothing is logged here: the
// line for the log is handed to `report`.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/mods/installed_mod.h"
#include "core/result.h"

namespace tovrin::mods {

struct ModsSwitch {
    // One "modId version" per key ("?" for a mod without a version), in key order; a key given
    // twice is named twice; mods with a blank id are left out.
    std::vector<std::string> names;
    // Whether "clientsettings.json" was written.
    bool saved = false;
};

// "Turned on 2 mod(s): a 1.0, b ?" (or "off"), the line the command logs for every switch.
std::string turned_mods_message(bool active, const std::vector<std::string>& names);

// Switches the mods of `keys` (looked up in `installed` by exact key, in order) on or off in
// data_folder/"clientsettings.json". A missing file counts as an empty document. Mods whose id is
// blank after trimming are skipped. Once every key is handled, `report` (when given) receives
// turned_mods_message, before anything is written; then the file is saved when the list changed.
// Fails with the message for the command: the read's or the save's CoreError text, or
// kModNoLongerInstalled when a key is not in `installed` (nothing is written then, for any key).
Result<ModsSwitch, std::string> set_mods_active(
    const std::filesystem::path& data_folder, const std::vector<InstalledMod>& installed,
    const std::vector<std::string>& keys, bool active,
    const std::function<void(const std::string&)>& report = {});

}  // namespace tovrin::mods
