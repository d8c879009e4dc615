/*
 * Checks the two edits made to settings.disabled_mods: switching one mod on or off, and replacing
 * the whole list. The first test runs a table of cases, each on a fresh ClientSettings: it seeds
 * the list, makes the switch, then compares both the returned changed flag and the resulting list.
 * The second carries one settings object through successive replacements, so each call is judged
 * against the list the previous one left.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/clientsettings/client_settings.h"

namespace tovrin {
namespace {

using Strings = std::vector<std::string>;

TEST(SetModActive, SwitchesEntriesAsWholeTextsIgnoringAsciiCase) {
    struct Case {
        const char* name;
        Strings before;
        const char* id;
        std::optional<const char*> version;
        bool active;
        bool changed;
        Strings after;
    };
    const std::vector<Case> cases = {
        {"off: both parts trimmed", {}, "Foo ", " 1.2.0", false, true, {"Foo@1.2.0"}},
        {"off again: already there", {"Foo@1.2.0"}, "foo", "1.2.0", false, false, {"Foo@1.2.0"}},
        {"on: versioned entry removed", {"Foo@1.2.0"}, "foo", "1.2.0", true, true, {}},
        {"on without version keeps versioned entries",
         {"Foo@1.2.0"},
         "foo",
         std::nullopt,
         true,
         false,
         {"Foo@1.2.0"}},
        {"on another version removes the bare entry only",
         {"mymod", "mymod@1.0.0"},
         "mymod",
         "1.0.1",
         true,
         true,
         {"mymod@1.0.0"}},
        {"on removes every equal entry, others keep order",
         {"A", "b", "a", "c"},
         "a",
         std::nullopt,
         true,
         true,
         {"b", "c"}},
        {"off bare id beside a versioned entry",
         {"mymod@1.0.0"},
         "MyMod",
         std::nullopt,
         false,
         true,
         {"mymod@1.0.0", "MyMod"}},
        {"off versioned beside a bare entry",
         {"mymod"},
         "mymod",
         "2",
         false,
         true,
         {"mymod", "mymod@2"}},
        {"a blank version counts as none", {}, "x", "  ", false, true, {"x"}},
        {"a blank id changes nothing", {"x"}, "  ", "1", true, false, {"x"}},
        {"non-ASCII letters are not folded",
         {"\xC3\x84mod"},
         "\xC3\xA4mod",
         std::nullopt,
         true,
         false,
         {"\xC3\x84mod"}},
        {"stored entries are not trimmed", {" a"}, "a", std::nullopt, true, false, {" a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientSettings settings;
        settings.disabled_mods = c.before;
        std::optional<std::string_view> version;
        if (c.version) version = *c.version;
        EXPECT_EQ(set_mod_active_in_client_settings(settings, c.id, version, c.active), c.changed);
        EXPECT_EQ(settings.disabled_mods, c.after);
    }
}

TEST(ReplaceDisabledMods, ChangesOnlyWhenTheListDiffersExactly) {
    ClientSettings settings;
    settings.disabled_mods = {"a", "b"};
    EXPECT_FALSE(replace_disabled_mods(settings, {"a", "b"}));
    // Case counts here, unlike in the switch above: a against A is a change.
    EXPECT_TRUE(replace_disabled_mods(settings, {"A", "b"}));
    EXPECT_EQ(settings.disabled_mods, (Strings{"A", "b"}));
    // Order counts too, so the same two entries swapped are a change.
    EXPECT_TRUE(replace_disabled_mods(settings, {"b", "A"}));
    EXPECT_TRUE(replace_disabled_mods(settings, {}));
    EXPECT_TRUE(settings.disabled_mods.empty());
}

}  // namespace
}  // namespace tovrin
