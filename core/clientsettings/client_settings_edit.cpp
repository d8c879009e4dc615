// Switching mods on and off in the disabled list, in memory.

#include <algorithm>
#include <string>
#include <utility>

#include "core/text/ascii.h"
#include "core/clientsettings/client_settings.h"
#include "core/text/white_space.h"

namespace tovrin {

namespace {


// "id@version" when a non-blank version is given, else nothing.
std::optional<std::string> versioned_entry(std::string_view id,
                                           std::optional<std::string_view> version) {
    if (!version) return std::nullopt;
    const std::string_view trimmed = trim_white_space(*version);
    if (trimmed.empty()) return std::nullopt;
    std::string entry(id);
    entry += '@';
    entry += trimmed;
    return entry;
}

bool switch_on(std::vector<std::string>& disabled, std::string_view id,
               const std::optional<std::string>& versioned) {
    const auto matches = [&](const std::string& entry) {
        return equals_ignoring_ascii_case(entry, id) ||
               (versioned && equals_ignoring_ascii_case(entry, *versioned));
    };
    // remove_if moves the kept entries to the front in their old order. The comparison with end()
    // has to come before erase, which invalidates `removed`.
    const auto removed = std::remove_if(disabled.begin(), disabled.end(), matches);
    const bool changed = removed != disabled.end();
    disabled.erase(removed, disabled.end());
    return changed;
}

bool switch_off(std::vector<std::string>& disabled, std::string entry) {
    const bool present = std::any_of(disabled.begin(), disabled.end(), [&](const std::string& e) {
        return equals_ignoring_ascii_case(e, entry);
    });
    if (present) return false;
    disabled.push_back(std::move(entry));
    return true;
}

}  // namespace

bool set_mod_active_in_client_settings(ClientSettings& settings, std::string_view mod_id,
                                       std::optional<std::string_view> version, bool active) {
    const std::string_view id = trim_white_space(mod_id);
    // Without this check a blank id would put "" or "@1.2" into the list.
    if (id.empty()) return false;
    auto versioned = versioned_entry(id, version);
    if (active) return switch_on(settings.disabled_mods, id, versioned);
    return switch_off(settings.disabled_mods, versioned ? std::move(*versioned) : std::string(id));
}

bool replace_disabled_mods(ClientSettings& settings, std::vector<std::string> disabled) {
    // A list in another order, or differing only in letter case, counts as a change here.
    if (disabled == settings.disabled_mods) return false;
    settings.disabled_mods = std::move(disabled);
    return true;
}

}  // namespace tovrin
