// One edit of the disabled list for all chosen mods, under the client-settings lock.

#include "core/mods/changes/switch_mods.h"

#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "core/clientsettings/client_settings.h"
#include "core/core_error.h"
#include "core/mods/changes/installed_lookup.h"
#include "core/text/white_space.h"

namespace tovrin::mods {

namespace {

std::string switch_name(const InstalledMod& mod) {
    return fmt::format("{} {}", mod.modId, mod.version ? *mod.version : std::string("?"));
}

}  // namespace

std::string turned_mods_message(bool active, const std::vector<std::string>& names) {
    return fmt::format("Turned {} {} mod(s): {}", active ? "on" : "off", names.size(),
                       fmt::join(names, ", "));
}

Result<ModsSwitch, std::string> set_mods_active(
    const std::filesystem::path& data_folder, const std::vector<InstalledMod>& installed,
    const std::vector<std::string>& keys, bool active,
    const std::function<void(const std::string&)>& report) {
    ModsSwitch outcome;
    // Needed beside the callback's result: returning false also means "nothing changed", so the
    // flag is what tells an unknown key from a switch without effect.
    bool unknown_key = false;
    const auto edit = [&](ClientSettings& settings) {
        bool changed = false;
        for (const std::string& key : keys) {
            const InstalledMod* mod = find_mod_by_key(installed, key);
            if (mod == nullptr) {
                unknown_key = true;
                return false;  // the in-memory changes of earlier keys are dropped unsaved
            }
            if (is_blank(mod->modId)) continue;
            // Named whether or not the settings change, so a mod that was already off is still
            // listed in "Turned off".
            outcome.names.push_back(switch_name(*mod));
            // A view into the mod's own text; `installed` outlives the edit, so it stays valid.
            std::optional<std::string_view> version;
            if (mod->version) version = *mod->version;
            // Called for every key. Folding it into `changed || ...` would skip the remaining mods
            // after the first change.
            if (set_mod_active_in_client_settings(settings, mod->modId, version, active))
                changed = true;
        }
        // Reached only when every key was found; an unknown key returns earlier and reports
        // nothing.
        if (report) report(turned_mods_message(active, outcome.names));
        return changed;
    };

    auto saved = edit_client_settings(data_folder, edit);
    if (!saved) return Err{display_core_error(saved.error())};
    // Checked after the settings error, so a failed read is reported in preference to a stale key.
    if (unknown_key) return Err{std::string(kModNoLongerInstalled)};
    outcome.saved = *saved;
    return outcome;
}

}  // namespace tovrin::mods
