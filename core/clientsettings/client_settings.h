// The game's "clientsettings.json" in the data folder: read into a `ClientSettings` value, the
// lookups the manager needs (`disabledMods`, `modPaths`, the strings `playername` and
// `playeruid`), mods switched on and off in memory, and the file written back.
//
// Everything else in the file belongs to the game: the document keeps every member in the order it
// was read, and a save changes only `stringListSettings`.`disabledMods`. Keys are found exactly or,
// failing that, ignoring ASCII case, so spellings such as "StringListSettings" by other tools are
// found and kept.
//
// Ownership and threads: a `ClientSettings` is a plain value owned by one operation (read, edit in
// memory, save or drop); nothing is cached between operations, so edits made by the game in between
// are kept. Reading and saving block on file work and never log.
//
// The lock: this module owns one process-wide mutex that serialises every write of the file in
// this process. `save_client_settings` takes it for its own writes; `edit_client_settings` holds it
// across its whole read, edit and save, so two threads switching different mods never lose one
// another's switch. A caller that changes the file uses `edit_client_settings`: a separate read and
// save cannot keep another writer's change from being overwritten in between. The edit function
// runs under the lock and must not call `save_client_settings` or `edit_client_settings` (the mutex
// is not recursive). Beside the mutex, both take an advisory lock (flock) on the data folder
// itself for the same span, so that a second process of ours (the devtool beside the window)
// editing the same folder waits instead of losing a switch; a missing folder, or one whose file
// system cannot lock, is written unlocked. Writers in other processes, the game included, are
// kept from seeing a partial file by the atomic update, whose temporary files have names no other
// writer shares.
//
// Failures are `CoreError` values:
// - a missing file is not an error: the default document is used and `found` is false;
// - an unreadable file (permissions, text that is not UTF-8, not a regular file) is Io at
//   "clientsettings.json";
// - a file that exists but reads neither as JSON nor as JSON5, or whose top level is not an
//   object ("the top level is not an object"), reads as the default document with
//   `parse_failure` set, so that the mod list can still be shown; saving such a value is refused
//   with that Parse error and the file is left alone, so the game's settings (and the backup of
//   them) are never replaced by a near-empty default.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_error.h"
#include "core/json/json.h"
#include "core/result.h"

namespace tovrin {

inline constexpr std::string_view kClientSettingsFileName = "clientsettings.json";
inline constexpr std::string_view kClientSettingsBackupName = "clientsettings.bkp";

struct ClientSettings {
    // The folder that holds "clientsettings.json".
    std::filesystem::path data_folder;
    // The `disabledMods` entries in file order, exactly as written. The operations below edit this
    // list, not the document; saving copies it into the document.
    std::vector<std::string> disabled_mods;
    // The `modPaths` entries in file order; read only, never written by the manager.
    std::vector<std::string> mod_paths;
    // The whole file; its root is always an object.
    json::Json document;
    // True when the file existed and parsed to an object, or after it has been saved.
    bool found = false;
    // The Parse error of a file that exists but reads neither as JSON nor as JSON5, or whose top
    // level is not an object. While it is set, `save_client_settings` refuses to write.
    std::optional<CoreError> parse_failure;
};

// The document used when the file is missing or unusable: empty `boolSettings`, `intSettings`,
// `floatSettings` and `stringSettings` objects, then `stringListSettings` holding empty
// `disabledMods` and `modPaths` arrays.
json::Json default_client_settings_document();

// The member `key` of `object`: the one with exactly that key, else the first in document order
// whose key equals it ignoring ASCII case; nothing when there is none or `object` is no object.
const json::Json* find_json_key(const json::Json& object, std::string_view key);

// Reads data_folder/"clientsettings.json" (leading byte-order marks skipped; strict JSON first,
// then JSON5). Fails only with Io at the file when it exists but cannot be read as UTF-8 text.
Result<ClientSettings> read_client_settings(const std::filesystem::path& data_folder);

// `stringSettings`.`key` with Unicode white space trimmed from both ends; nothing when either key
// is missing, the value is not a string, or the trimmed text is empty.
std::optional<std::string> client_string_setting(const ClientSettings& settings,
                                                 std::string_view key);

// Switches one mod in the disabled list (in memory). The id and the version are trimmed; a blank
// id changes nothing. With a non-blank version the versioned entry is "id@version". Switching on
// removes every entry equal (ASCII case ignored) to the id or to the versioned entry; switching off
// appends the versioned entry (or the bare id without a version) unless an equal entry is there.
// Entries are compared as whole texts, never split at the "@". True when the list changed.
bool set_mod_active_in_client_settings(ClientSettings& settings, std::string_view mod_id,
                                       std::optional<std::string_view> version, bool active);

// Puts `disabled` in place of the disabled list; true when it differed (exact comparison).
bool replace_disabled_mods(ClientSettings& settings, std::vector<std::string> disabled);

// Writes the document, with the disabled list under `stringListSettings`.`disabledMods`, as JSON
// with two-space indentation: the data folder is created when missing, an existing file is first
// copied to "clientsettings.bkp", then the new text replaces "clientsettings.json" atomically.
// Takes the module's lock. Fails with the value's `parse_failure` (nothing is written), with Io at
// the data folder when it cannot be created, at "clientsettings.bkp" when the backup fails (the
// file is then untouched), or at "clientsettings.json" when the write or the rename fails (the
// old file stays). On success `found` becomes true.
Status save_client_settings(ClientSettings& settings);

// One read-modify-write of data_folder/"clientsettings.json" under the module's lock: reads the
// file, calls `edit`, and saves when `edit` returns true. The result says whether it saved. Fails
// with the read's or the save's error; after a failed read `edit` is not called.
Result<bool> edit_client_settings(const std::filesystem::path& data_folder,
                                  const std::function<bool(ClientSettings&)>& edit);

}  // namespace tovrin
