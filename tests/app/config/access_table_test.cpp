/*
 * Checks how permission catalogues and capabilities are resolved into a table that says whether a
 * command may run for a window label and for our own page or other content. The first tests pin
 * the catalogue and table the application uses, by counts and by named entries, so a change to
 * either has to be made here as well. A later one resolves a small handmade catalogue, where each
 * rule can be followed by hand, and the last covers the matching of window labels. Each test
 * builds its own data, so they can run in any order.
 */
#include "app/config/access_table.h"

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

// The shell's catalogue as it stands: 13 catalogues; per operation an allow and a deny
// permission, per service its default set, and the opener's scope of link patterns.
TEST(AccessTableTest, TheCatalogueHoldsThirteenCataloguesAndTheirPermissions) {
    const std::vector<PermissionCatalogue> catalogue = shell_permission_catalogue();
    std::vector<std::string> names;
    for (const PermissionCatalogue& entry : catalogue) names.push_back(entry.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"core", "core:app", "core:event", "core:image", "core:menu",
                                        "core:path", "core:resources", "core:tray", "core:webview",
                                        "core:window", "dialog", "opener", "window-state"}));
    const std::vector<std::string> permissions = permission_names(catalogue);
    EXPECT_EQ(permissions.size(), 353u);
    // A set drops repeats, so equal sizes mean that no two catalogues produce the same permission
    // name.
    EXPECT_EQ(std::set<std::string>(permissions.begin(), permissions.end()).size(), 353u);
    // Permission names use hyphens where the commands use underscores: the command
    // save_window_state is granted by allow-save-window-state.
    for (std::string_view name :
         {"core:window:allow-set-title", "core:window:deny-set-title", "opener:allow-default-urls",
          "core:tray:default", "window-state:allow-save-window-state"}) {
        EXPECT_NE(std::find(permissions.begin(), permissions.end(), name), permissions.end())
            << name;
    }
}

// The one capability resolves to the 98 operations of the core's nine default sets and of the
// dialog and window-state services, each for the window "main" with our own page only.
TEST(AccessTableTest, TheMainWindowsCapabilityResolvesToNinetyEightOperations) {
    const AccessTable table = app_access_table();
    const std::vector<std::string> allowed = table.allowed_commands();
    EXPECT_EQ(allowed.size(), 98u);
    std::map<std::string, int> per_service;
    for (const std::string& command : allowed) {
        // A command reads "plugin:service|operation", and 7 is the length of "plugin:". In
        // "plugin:dialog|open" the bar is at index 13, so 13 - 7 = 6 characters give "dialog".
        ++per_service[command.substr(7, command.find('|') - 7)];
        EXPECT_TRUE(table.allows(command, "main", true)) << command;
        // Never for another window, nor for content that is not our own page.
        EXPECT_FALSE(table.allows(command, "other", true)) << command;
        EXPECT_FALSE(table.allows(command, "main", false)) << command;
    }
    // The nine core services add up to 92 and the other two to 6, which makes the 98 above.
    // Comparing the whole map also fails on a service that should not be there, such as opener,
    // which is in the catalogue but is granted nothing.
    EXPECT_EQ(per_service, (std::map<std::string, int>{{"app", 8},
                                                       {"event", 4},
                                                       {"image", 5},
                                                       {"menu", 22},
                                                       {"path", 8},
                                                       {"resources", 1},
                                                       {"tray", 12},
                                                       {"webview", 4},
                                                       {"window", 28},
                                                       {"dialog", 3},
                                                       {"window-state", 3}}));
    // The counts would still agree if one operation were swapped for another of the same service,
    // so these are pinned by name.
    for (std::string_view command :
         {"plugin:dialog|open", "plugin:dialog|save", "plugin:dialog|message",
          "plugin:event|listen", "plugin:event|emit_to", "plugin:app|version", "plugin:app|name",
          "plugin:window|inner_size", "plugin:window|scale_factor", "plugin:window|theme",
          "plugin:window|internal_toggle_maximize", "plugin:path|resolve_directory",
          "plugin:path|join", "plugin:tray|new", "plugin:window-state|save_window_state",
          "plugin:window-state|restore_state", "plugin:window-state|filename"}) {
        EXPECT_TRUE(table.allows(command, "main", true)) << command;
    }
}

TEST(AccessTableTest, OpeningThingsAndChangingTheWindowAreRefused) {
    const AccessTable table = app_access_table();
    // Besides real operations that are not granted, the list holds near misses: an unknown
    // operation, a granted command with a trailing space, a name without the plugin prefix and the
    // empty string. A command has to match a granted one exactly.
    for (std::string_view command :
         {"plugin:opener|open_url", "plugin:opener|open_path", "plugin:opener|reveal_item_in_dir",
          "plugin:window|set_title", "plugin:window|close", "plugin:window|set_size",
          "plugin:window|minimize", "plugin:window|hide", "plugin:window|create",
          "plugin:webview|create_webview", "plugin:app|app_hide", "plugin:dialog|nonsense",
          "plugin:dialog|open ", "list_mods", ""}) {
        EXPECT_FALSE(table.allows(command, "main", true)) << command;
    }
}

TEST(AccessTableTest, ResolvesAllowDenyAndDefaultPermissions) {
    // "core" has no operations of its own; its default set names the default sets of two other
    // catalogues, so resolving it has to follow those names. "core:app" offers name and version
    // but has only version in its default set, which lets the checks below tell a default grant
    // from a single one.
    const std::vector<PermissionCatalogue> catalogue = {
        {"core", "", {}, {}, {"core:app:default", "core:event:default"}, {}},
        {"core:app", "app", {"name", "version"}, {"version"}, {}, {}},
        {"core:event", "event", {"listen"}, {"listen"}, {}, {}},
        {"tool", "tool", {"run_fast", "stop"}, {"run_fast", "stop"}, {}, {{"tool:scope", {"*"}}}},
    };
    // Capability "a" gets app version and event listen through core:default, then run_fast and
    // stop through tool:default, and loses stop again to the deny. Capability "b" adds app name
    // and run_fast for "main".
    const auto table = AccessTable::resolve(
        catalogue, {{"a", {"editor-*"}, true, {"core:default", "tool:default", "tool:deny-stop"}},
                    {"b", {"main"}, true, {"core:app:allow-name", "tool:allow-run-fast"}}});
    ASSERT_TRUE(table.ok()) << table.error();
    // The commands come out sorted, and run_fast is listed once although both capabilities grant
    // it.
    EXPECT_EQ(table->allowed_commands(),
              (std::vector<std::string>{"plugin:app|name", "plugin:app|version",
                                        "plugin:event|listen", "plugin:tool|run_fast"}));
    EXPECT_TRUE(table->allows("plugin:app|version", "editor-1", true));
    // Only "a" grants version, and its pattern covers editor windows; being granted somewhere does
    // not open a command to the windows of another capability.
    EXPECT_FALSE(table->allows("plugin:app|version", "main", true));
    EXPECT_TRUE(table->allows("plugin:app|name", "main", true));
    EXPECT_FALSE(table->allows("plugin:tool|stop", "editor-1", true));  // denied
    EXPECT_TRUE(table->allows("plugin:tool|run_fast", "main", true));

    // A scope alone grants nothing.
    const auto scoped = AccessTable::resolve(catalogue, {{"s", {"main"}, true, {"tool:scope"}}});
    ASSERT_TRUE(scoped.ok()) << scoped.error();
    EXPECT_TRUE(scoped->allowed_commands().empty());

    // The catalogue "tool" exists but has no operation "fly". One unknown name fails the whole
    // resolve and is quoted in full, so a misspelt permission is not silently dropped.
    const auto unknown =
        AccessTable::resolve(catalogue, {{"c", {"main"}, true, {"tool:allow-fly"}}});
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error(), "unknown permission tool:allow-fly");
}

TEST(AccessTableTest, WindowPatterns) {
    struct Case {
        std::string_view pattern, label;
        bool matches;
    };
    // A star stands for any run of characters, even none, and a pattern without one has to equal
    // the whole label. In "ed*-*" against "editor-7" the first star takes "itor" and the second
    // "7"; "editor" fails because it has no hyphen.
    const Case cases[] = {
        {"main", "main", true},     {"main", "main2", false}, {"main", "mai", false},
        {"*", "anything", true},    {"*", "", true},          {"ed*-*", "editor-7", true},
        {"ed*-*", "editor", false}, {"", "", true},           {"", "main", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window_pattern_matches(c.pattern, c.label), c.matches)
            << c.pattern << " / " << c.label;
    }
}

}  // namespace
}  // namespace tovrin::app
