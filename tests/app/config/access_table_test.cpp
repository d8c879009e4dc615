#include "app/config/access_table.h"

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

TEST(AccessTableTest, TheMainWindowMayUseDialogsEventsAppInfoAndWindowState) {
    const AccessTable table = app_access_table();
    for (std::string_view command :
         {"plugin:dialog|open", "plugin:dialog|save", "plugin:dialog|message",
          "plugin:event|listen", "plugin:event|unlisten", "plugin:event|emit", "plugin:app|version",
          "plugin:app|name", "plugin:window-state|save_window_state",
          "plugin:window-state|restore_state", "plugin:window-state|filename"}) {
        EXPECT_TRUE(table.allows(command, "main", true)) << command;
        // Never for another window, nor for content that is not our own page.
        EXPECT_FALSE(table.allows(command, "other", true)) << command;
        EXPECT_FALSE(table.allows(command, "main", false)) << command;
    }
}

TEST(AccessTableTest, OpeningThingsAndChangingTheWindowAreRefused) {
    const AccessTable table = app_access_table();
    for (std::string_view command :
         {"plugin:opener|open_url", "plugin:opener|open_path", "plugin:opener|reveal_item_in_dir",
          "plugin:window|set_title", "plugin:window|close", "plugin:window|set_size",
          "plugin:window|minimize", "plugin:window|hide", "plugin:dialog|nonsense",
          "plugin:dialog|open ", "list_mods", ""}) {
        EXPECT_FALSE(table.allows(command, "main", true)) << command;
    }
}

TEST(AccessTableTest, ResolvesAllowDenyAndDefaultPermissions) {
    const std::vector<PermissionCatalogue> catalogue = {
        {"core:app", "app", {"name", "version"}, {"version"}},
        {"core:event", "event", {"listen"}, {"listen"}},
        {"tool", "tool", {"run_fast", "stop"}, {"run_fast", "stop"}},
    };
    const auto table = AccessTable::resolve(
        catalogue, {{"a", {"editor-*"}, true, {"core:default", "tool:default", "tool:deny-stop"}},
                    {"b", {"main"}, true, {"core:app:allow-name", "tool:allow-run-fast"}}});
    ASSERT_TRUE(table.ok()) << table.error();
    EXPECT_EQ(table->allowed_commands(),
              (std::vector<std::string>{"plugin:app|name", "plugin:app|version",
                                        "plugin:event|listen", "plugin:tool|run_fast"}));
    EXPECT_TRUE(table->allows("plugin:app|version", "editor-1", true));
    EXPECT_FALSE(table->allows("plugin:app|version", "main", true));
    EXPECT_TRUE(table->allows("plugin:app|name", "main", true));
    EXPECT_FALSE(table->allows("plugin:tool|stop", "editor-1", true));  // denied
    EXPECT_TRUE(table->allows("plugin:tool|run_fast", "main", true));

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
