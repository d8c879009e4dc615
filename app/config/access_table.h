// The access table of the shell's own operations: which "plugin:<service>|<operation>" calls the
// page may make, from which window. The manager's own commands are not in it and are never
// checked against it.
//
// Two parts: the permission catalogue (for each of the shell's services its operations, with an
// "allow-" and a "deny-" permission for each, its `default` set, and permissions that only carry a
// scope) and the capabilities, each naming the windows it applies to, whether it is for the
// embedded front end ("local"), and the permissions it grants. Resolving them gives, per
// operation, the windows that may call it; a deny permission takes the operation away again. The
// application's one capability applies to the window "main" with local content and grants the
// core's default set (the default sets of its nine catalogues: application, event, image, menu,
// path, resources, tray, web view and window), the dialog service's and the window-state
// service's: 98 operations. So the page may read the application's name and version, listen to
// and emit events, read the window's geometry and state, use the path helpers, show the native
// dialogs and use the window state, but it cannot open links, files or folders, nor move,
// resize, close, hide, minimise or retitle the window.
//
// Built once at start-up; read-only afterwards, so any thread may read it without a lock.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace tovrin::app {

// A permission that grants no operation of its own but carries a scope for the operations it is
// used with (the opener's link patterns).
struct ScopePermission {
    std::string name;  // "<catalogue>:<name>"
    std::vector<std::string> patterns;
};

struct PermissionCatalogue {
    std::string name;     // "core:app", "dialog", ...; permissions are "<name>:allow-<operation>"
    std::string service;  // operations are called as "plugin:<service>|<operation>"
    std::vector<std::string> operations;
    std::vector<std::string> default_set;  // the operations "<name>:default" allows
    // Whole permissions that "<name>:default" grants as well ("core:default" is made of the
    // default sets of the core's catalogues).
    std::vector<std::string> default_includes;
    std::vector<ScopePermission> scopes;
};

struct Capability {
    std::string identifier;
    std::vector<std::string> windows;  // window labels; "*" in a pattern matches any run
    bool local = true;                 // for the embedded front end, not for remote pages
    std::vector<std::string> permissions;
};

class AccessTable {
public:
    // Resolves the capabilities against the catalogue. Fails with the text
    // "unknown permission {}" for a permission the catalogue does not define.
    static Result<AccessTable, std::string> resolve(std::vector<PermissionCatalogue> catalogue,
                                                    const std::vector<Capability>& capabilities);

    // Whether the call `command` ("plugin:dialog|open") is allowed for the window labelled
    // `window_label`, showing local content (our own origin) or not.
    bool allows(std::string_view command, std::string_view window_label, bool local) const;

    // Every allowed command, sorted.
    std::vector<std::string> allowed_commands() const;

    const std::vector<PermissionCatalogue>& catalogue() const { return catalogue_; }

private:
    struct Grant {
        std::vector<std::string> windows;
        bool local = true;
    };
    std::vector<PermissionCatalogue> catalogue_;
    std::map<std::string, std::vector<Grant>, std::less<>> grants_;
};

// The shell's own permission catalogue (shell_permissions.cpp): 13 catalogues, 170 operations.
std::vector<PermissionCatalogue> shell_permission_catalogue();

// Every permission the catalogue defines, in catalogue order: per catalogue its allow and deny
// permission of each operation, its scope permissions and its default set of operations. A
// default made only of other catalogues' sets (the core's) adds no permission of its own.
std::vector<std::string> permission_names(const std::vector<PermissionCatalogue>& catalogue);

// The application's one capability.
Capability main_window_capability();

// The resolved table the shell runs with.
AccessTable app_access_table();

// Whether `label` matches `pattern`, where "*" matches any run of characters.
bool window_pattern_matches(std::string_view pattern, std::string_view label);

}  // namespace tovrin::app
