#include "app/logging/level_filter.h"

#include <gtest/gtest.h>

namespace tovrin::log {
namespace {

struct FilterCase {
    const char* filter;
    Level level;
    const char* target;
    bool passes;
};

TEST(LevelFilter, DirectivesChooseTheLevelPerTarget) {
    const FilterCase cases[] = {
        // The two default filters.
        {"info", Level::Info, "tovrin_app::state", true},
        {"info", Level::Debug, "tovrin_app::state", false},
        {"info", Level::Warn, "tovrin_ui", true},
        {"info,tovrin_app=debug,tovrin_core=debug", Level::Debug, "tovrin_app", true},
        {"info,tovrin_app=debug,tovrin_core=debug", Level::Debug, "tovrin_core::mods::status",
         true},
        {"info,tovrin_app=debug,tovrin_core=debug", Level::Trace, "tovrin_app::state", false},
        {"info,tovrin_app=debug,tovrin_core=debug", Level::Debug, "tovrin_ui", false},
        // A target is a module path: a longer name is not below it.
        {"info,tovrin_app=debug", Level::Debug, "tovrin_application", false},
        {"info,tovrin_app=debug", Level::Debug, "tovrin_app_x::y", false},
        // The longest matching target wins, wherever it stands.
        {"tovrin_core::mods=trace,info,tovrin_core=warn", Level::Trace, "tovrin_core::mods::scan",
         true},
        {"tovrin_core::mods=trace,info,tovrin_core=warn", Level::Info, "tovrin_core::http", false},
        // A bare target lets every level through; "off" lets nothing through.
        {"warn,tovrin_app::watcher", Level::Trace, "tovrin_app::watcher", true},
        {"info,tovrin_app::updater=off", Level::Error, "tovrin_app::updater", false},
        {"off", Level::Error, "tovrin_app", false},
        // Later directives for the same target replace earlier ones; case and blanks do not matter.
        {"tovrin_app=trace, tovrin_app = ERROR", Level::Warn, "tovrin_app", false},
        {" DEBUG ", Level::Debug, "anything", true},
        // Without a bare level, unnamed targets keep their errors only.
        {"tovrin_app=debug", Level::Warn, "tovrin_ui", false},
        {"tovrin_app=debug", Level::Error, "tovrin_ui", true},
    };
    for (const auto& c : cases) {
        const auto filter = LevelFilter::parse(c.filter);
        ASSERT_TRUE(filter.has_value()) << c.filter;
        EXPECT_EQ(filter->enabled(c.level, c.target), c.passes)
            << c.filter << " / " << level_label(c.level) << " / " << c.target;
    }
}

TEST(LevelFilter, MalformedFiltersAreRejectedAndTheDefaultApplies) {
    for (const char* text : {"", " , ", "info;debug", "tovrin_app=loud", "=debug",
                             "tovrin app=debug", "info,tovrin_app=", "info,tovrin-app=debug"}) {
        EXPECT_FALSE(LevelFilter::parse(text).has_value()) << '"' << text << '"';
        EXPECT_TRUE(choose_level_filter(text, true).enabled(Level::Debug, "tovrin_app::x")) << text;
        EXPECT_FALSE(choose_level_filter(text, false).enabled(Level::Debug, "tovrin_app::x"))
            << text;
    }
}

TEST(LevelFilter, AValidVariableReplacesTheDefaultEntirely) {
    const auto from_variable = choose_level_filter("warn", true);
    EXPECT_FALSE(from_variable.enabled(Level::Debug, "tovrin_app::state"));
    EXPECT_FALSE(from_variable.enabled(Level::Info, "tovrin_ui"));
    EXPECT_TRUE(choose_level_filter("trace", false).enabled(Level::Trace, "tovrin_core::http"));

    const auto unset = choose_level_filter(nullptr, false);
    EXPECT_TRUE(unset.enabled(Level::Info, "tovrin_ui"));
    EXPECT_FALSE(unset.enabled(Level::Debug, "tovrin_app"));
}

}  // namespace
}  // namespace tovrin::log
