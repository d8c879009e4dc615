/*
 * Turns permission names into a map from command names to the windows that may call them, and
 * answers queries against it. AccessTable::resolve walks each capability, lets permission_effect
 * collect what its permissions allow and deny, and stores a grant for what is left.
 * AccessTable::allows then looks a command up and compares the window label with the grant's
 * patterns through window_pattern_matches. The table is filled only in resolve; the queries just
 * read it.
 */
#include "app/config/access_table.h"

#include <algorithm>
#include <set>

namespace tovrin::app {

namespace {

// Permission names write an operation's underscores as dashes ("allow-save-window-state").
std::string permission_word(std::string_view operation) {
    std::string word(operation);
    std::replace(word.begin(), word.end(), '_', '-');
    return word;
}

// Built from the catalogue's service, not its name, and with the underscores kept: only permission
// names use dashes.
std::string command_name(const PermissionCatalogue& catalogue, std::string_view operation) {
    return "plugin:" + catalogue.service + "|" + std::string(operation);
}

// Gathers the effect of all permissions of one capability. A command may appear several times or
// in both lists; resolve sorts that out.
struct PermissionEffect {
    std::vector<std::string> allowed;  // command names
    std::vector<std::string> denied;
};

// Declared ahead because add_default_set and permission_effect call each other.
bool permission_effect(const std::vector<PermissionCatalogue>& catalogue, std::string_view name,
                       PermissionEffect& effect, int depth = 0);

void add_default_set(const std::vector<PermissionCatalogue>& catalogue,
                     const PermissionCatalogue& entry, PermissionEffect& effect, int depth) {
    for (const std::string& op : entry.default_set)
        effect.allowed.push_back(command_name(entry, op));
    // An included name that the catalogue does not define is passed over, whereas one named
    // directly by a capability makes resolve fail.
    for (const std::string& included : entry.default_includes)
        (void)permission_effect(catalogue, included, effect, depth + 1);
}

// What one permission name does; false when the catalogue does not define it.
bool permission_effect(const std::vector<PermissionCatalogue>& catalogue, std::string_view name,
                       PermissionEffect& effect, int depth) {
    // The limit also ends the recursion should default sets ever include each other in a circle.
    if (depth > 4) return false;  // default sets include others only one level deep
    for (const PermissionCatalogue& entry : catalogue) {
        // One catalogue's name may be the start of another's, so a prefix match does not settle
        // the search. With entries "core" and "core:app", the name "core:app:default" leaves
        // "app:default" for the first, which matches nothing there, and the loop goes on to the
        // second, which leaves "default".
        if (!name.starts_with(entry.name + ":")) continue;
        const std::string_view rest = name.substr(entry.name.size() + 1);
        if (rest == "default" && (!entry.default_set.empty() || !entry.default_includes.empty())) {
            add_default_set(catalogue, entry, effect, depth);
            return true;
        }
        for (const std::string& op : entry.operations) {
            if (rest == "allow-" + permission_word(op)) {
                effect.allowed.push_back(command_name(entry, op));
                return true;
            }
            if (rest == "deny-" + permission_word(op)) {
                effect.denied.push_back(command_name(entry, op));
                return true;
            }
        }
        for (const ScopePermission& scope : entry.scopes) {
            // Scope names are stored in full, so the whole `name` is compared and not `rest`.
            if (scope.name == name) return true;  // a scope alone allows nothing
        }
    }
    return false;
}

}  // namespace

Result<AccessTable, std::string> AccessTable::resolve(std::vector<PermissionCatalogue> catalogue,
                                                      const std::vector<Capability>& capabilities) {
    AccessTable table;
    for (const Capability& capability : capabilities) {
        // Starts empty for each capability, so a denial is weighed against the grants of the same
        // capability.
        PermissionEffect effect;
        for (const std::string& permission : capability.permissions) {
            if (!permission_effect(catalogue, permission, effect)) {
                return Err{"unknown permission " + permission};
            }
        }
        // Denials are applied only after all permissions are read, so their order in the
        // capability does not matter. The sets also drop repeats: a command allowed both by a
        // default set and by its own permission gets one grant.
        const std::set<std::string> denied(effect.denied.begin(), effect.denied.end());
        const std::set<std::string> allowed(effect.allowed.begin(), effect.allowed.end());
        for (const std::string& command : allowed) {
            if (denied.count(command)) continue;
            table.grants_[command].push_back({capability.windows, capability.local});
        }
    }
    // Moved only now, because permission_effect reads the catalogue throughout the loop.
    table.catalogue_ = std::move(catalogue);
    return table;
}

bool AccessTable::allows(std::string_view command, std::string_view window_label,
                         bool local) const {
    const auto it = grants_.find(command);
    if (it == grants_.end()) return false;
    for (const Grant& grant : it->second) {
        // The flag must be equal: a grant for local content does not serve a remote page, nor the
        // other way round.
        if (grant.local != local) continue;
        for (const std::string& pattern : grant.windows) {
            if (window_pattern_matches(pattern, window_label)) return true;
        }
    }
    return false;
}

std::vector<std::string> AccessTable::allowed_commands() const {
    std::vector<std::string> commands;
    // The map keeps its keys sorted, and resolve adds a key only together with a grant, so a fully
    // denied command does not show up.
    for (const auto& [command, grants] : grants_) commands.push_back(command);
    return commands;
}

std::vector<std::string> permission_names(const std::vector<PermissionCatalogue>& catalogue) {
    std::vector<std::string> names;
    for (const PermissionCatalogue& entry : catalogue) {
        for (const std::string& op : entry.operations) {
            names.push_back(entry.name + ":allow-" + permission_word(op));
            names.push_back(entry.name + ":deny-" + permission_word(op));
        }
        for (const ScopePermission& scope : entry.scopes) names.push_back(scope.name);
        if (!entry.default_set.empty()) names.push_back(entry.name + ":default");
    }
    return names;
}

bool window_pattern_matches(std::string_view pattern, std::string_view label) {
    // Classic wildcard match with one point to return to after the last "*".
    std::size_t p = 0, l = 0, star = std::string_view::npos, resume = 0;
    while (l < label.size()) {
        // The "*" is tested before the plain comparison, so it stays a wildcard even where the
        // label itself holds a "*".
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = l;
        } else if (p < pattern.size() && pattern[p] == label[l]) {
            ++p;
            ++l;
        } else if (star != std::string_view::npos) {
            // The last "*" takes one more character and the rest is tried again. For "m*n" and
            // "main", "n" fails against "a" and "i", then matches the final "n".
            p = star + 1;
            l = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Whatever is left of the pattern after trailing "*" must be nothing, so "main*" matches
    // "main" but "main-2" does not.
    return p == pattern.size();
}

Capability main_window_capability() {
    return {
        "main-window", {"main"}, true, {"core:default", "dialog:default", "window-state:default"}};
}

AccessTable app_access_table() {
    auto table = AccessTable::resolve(shell_permission_catalogue(), {main_window_capability()});
    // The catalogue and the capability are constants that name each other consistently.
    return std::move(table).value();
}

}  // namespace tovrin::app
