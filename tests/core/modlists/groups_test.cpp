/*
 * Checks how a group merges its member lists into one list and how the group's own file is read,
 * written and saved. Members are loaded from references; resolve_group then joins their mods in
 * order and reports a conflict where the entries for one mod differ. A choice stored in the group
 * settles a conflict first, and the default rule applies only without a usable one. The resolving
 * tests build their members in memory, the others use a scratch folder, and the last one follows a
 * stored group file through to its merged mods.
 */
#include <gtest/gtest.h>

#include "core/modlists/format/modlist_text.h"
#include "core/modlists/groups/group_file.h"
#include "core/modlists/groups/group_members.h"
#include "core/modlists/groups/group_resolve.h"
#include "core/modlists/store/list_summaries.h"
#include "support/temp_dir.h"

namespace tovrin::modlists {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The text must parse, as the result is taken without a check. Braces evaluate their parts from
// left to right, so the name is read before the list is moved away; a call with parentheses would
// not promise that order.
LoadedMember member(std::string reference, std::string_view text) {
    Modlist list = parse_modlist_text(text).value();
    return LoadedMember{std::move(reference), list.name.value_or("?"), std::move(list)};
}

// Version and content are put into the JSON unescaped, so neither may hold a quote or a backslash.
// The config names its mod "M" while the mod is "m", so the helper also relies on ids being
// matched without regard to case.
std::string one_mod(std::string_view version, std::string_view config_content = "") {
    std::string text =
        R"({"name": "L", "mods": [{"modId": "m", "version": ")" + std::string(version) + R"("}])";
    if (!config_content.empty())
        text += R"(, "configurations": [{"modId": "M", "fileName": "m.json", "content": ")" +
                std::string(config_content) + R"("}])";
    return text + "}";
}

TEST(ResolveGroup, DefaultChoiceIsNewestThenWithConfigThenFirst) {
    struct Case {
        std::string a, b;
        std::string expected;  // the reference chosen, or "" for no conflict
    };
    // 1.10.0 beats 1.2.0 because 10 is above 2 as a number, whereas as text it would lose; both
    // orders are tried so that position cannot decide it. "1.2" and "1.2.0" are equally new but
    // differ as text, so they are still a conflict, which the config or else the first place
    // settles.
    const Case cases[] = {
        {one_mod("1.2.0"), one_mod("1.10.0"), "b.json"},
        {one_mod("1.10.0"), one_mod("1.2.0"), "a.json"},
        {one_mod("1.2"), one_mod("1.2.0"), "a.json"},         // a tie: the first
        {one_mod("1.2"), one_mod("1.2.0", "cfg"), "b.json"},  // a tie: the one with config
        {one_mod("beta"), one_mod("1.0"), "b.json"},          // a number beats none
        {one_mod("alpha"), one_mod("beta"), "b.json"},        // texts compared lower-cased
        {one_mod("1.0"), one_mod(" 1.0 "), ""},               // same trimmed version
        {one_mod("1.0"),  // an extra config file that is empty brings nothing
         R"({"mods": [{"modId": "m", "version": "1.0"}],
             "configurations": [{"modId": "m", "fileName": "e.json", "content": ""}]})",
         ""},
    };
    for (const Case& c : cases) {
        // The definition is empty and holds no stored choice, so each selection seen here is the
        // default.
        const auto resolved =
            resolve_group(GroupDefinition{}, {member("a.json", c.a), member("b.json", c.b)});
        if (c.expected.empty()) {
            EXPECT_TRUE(resolved.conflicts.empty()) << c.a << " / " << c.b;
        } else {
            ASSERT_EQ(resolved.conflicts.size(), 1u) << c.a << " / " << c.b;
            EXPECT_EQ(resolved.conflicts[0].selected, c.expected) << c.a << " / " << c.b;
            EXPECT_FALSE(resolved.conflicts[0].resolvedByUser);
        }
        // Conflict or not, the merged list holds the mod once.
        ASSERT_EQ(resolved.list.mods->size(), 1u);
    }
}

TEST(ResolveGroup, ConfigsDifferingOnlyInCaseOrSlashesAreNoConflict) {
    // The capital form of "ß" is "SS", so Straße and STRASSE become equal when upper-cased; a
    // lower-case comparison would keep them apart. Lists a and b differ only in this and in the
    // slashes, while c has other content and is a real conflict.
    const auto a = member("a.json", R"({"mods": [{"modId": "m"}], "configurations": [
        {"modId": "m", "fileName": "Straße.json", "relativePath": "Sub\\Straße.json", "content": "1"}]})");
    const auto b = member("b.json", R"({"mods": [{"modId": "M"}], "configurations": [
        {"modId": "m", "fileName": "STRASSE.JSON", "relativePath": "sub/strasse.json", "content": "1"}]})");
    const auto c = member("c.json", R"({"mods": [{"modId": "m"}], "configurations": [
        {"modId": "m", "fileName": "straße.json", "relativePath": "sub/straße.json", "content": "2"}]})");
    EXPECT_TRUE(resolve_group({}, {a, b}).conflicts.empty());
    EXPECT_EQ(resolve_group({}, {a, c}).conflicts.size(), 1u);
    // The signature is what decides whether two entries are equal: names and paths in upper case
    // with forward slashes, the content as it is, and null for a missing version.
    EXPECT_EQ(entry_signature(a.list, a.list.mods->at(0)),
              R"({"version":null,"configs":[["STRASSE.JSON","SUB/STRASSE.JSON","1"]]})");
}

TEST(ResolveGroup, StoredChoicesApplyByIdIgnoringCase) {
    const auto a = member("lists/a.json", one_mod("1.0"));
    const auto b = member("lists/b.json", one_mod("2.0"));
    const auto c = member("lists/c.json", one_mod("1.0"));
    GroupDefinition definition;
    // The stored choice differs from the id and the reference in case and in its slash. By default
    // 2.0 from b would win, so a's 1.0 in the result proves that the choice was found.
    definition.conflictResolutions = {{"M", "LISTS\\A.JSON"}};
    auto resolved = resolve_group(definition, {a, b});
    ASSERT_EQ(resolved.conflicts.size(), 1u);
    EXPECT_EQ(resolved.conflicts[0].selected, "lists/a.json");
    EXPECT_TRUE(resolved.conflicts[0].resolvedByUser);
    EXPECT_EQ(resolved.list.mods->at(0).version, "1.0");

    // Naming a member whose entry equals an earlier member's selects the earlier one.
    definition.conflictResolutions = {{"m", "lists/c.json"}};
    // Lists a and c both hold 1.0 and form one choice under a's reference, which leaves two
    // choices for three members.
    resolved = resolve_group(definition, {a, b, c});
    EXPECT_EQ(resolved.conflicts[0].selected, "lists/a.json");
    EXPECT_TRUE(resolved.conflicts[0].resolvedByUser);
    EXPECT_EQ(resolved.conflicts[0].choices.size(), 2u);

    // A member that does not list the mod leaves the default.
    definition.conflictResolutions = {{"m", "lists/other.json"}};
    // A stored reference that no longer fits is passed over without an error, and the newest, 2.0
    // from b, is selected again.
    resolved = resolve_group(definition, {a, b});
    EXPECT_EQ(resolved.conflicts[0].selected, "lists/b.json");
    EXPECT_FALSE(resolved.conflicts[0].resolvedByUser);
}

TEST(ResolveGroup, MergesInOrderOfFirstAppearance) {
    // List a names "one" twice, with versions 1 and 9. Its first entry counts and the second is
    // dropped, so this is no conflict; b's ONE has version 1 as well and therefore agrees.
    const auto a = member("a.json", R"({"disabledEntries": [" x ", "", "Y"],
        "mods": [{"modId": "One", "version": "1"}, {"modId": "two"}, {"modId": "one", "version": "9"}],
        "configurations": [{"modId": "two", "fileName": "t.json", "content": "t"}]})");
    const auto b = member(
        "b.json",
        R"({"disabledEntries": ["X", "z"], "mods": [{"modId": "three"}, {"modId": "ONE", "version": "1"}]})");
    GroupDefinition definition;
    definition.name = "  G  ";
    // An icon that is not accepted is left out of the merged list without failing the group, and
    // the colour beside it is kept.
    definition.icon = "bad icon";
    definition.iconColor = "red";
    const auto resolved = resolve_group(definition, {a, b, a});  // a listed twice counts once
    EXPECT_TRUE(resolved.conflicts.empty());
    const Modlist& list = resolved.list;
    EXPECT_EQ(list.name, "G");
    EXPECT_EQ(list.icon, std::nullopt);
    EXPECT_EQ(list.iconColor, "red");
    // Entries are trimmed, empty ones dropped and repeats found without regard to case. " x "
    // comes first, so "x" stays and the later "X" goes.
    EXPECT_EQ(list.disabledEntries, (std::vector<std::string>{"x", "Y", "z"}));
    ASSERT_EQ(list.mods->size(), 3u);
    EXPECT_EQ(list.mods->at(0).modId, "One");
    EXPECT_EQ(list.mods->at(1).modId, "two");
    EXPECT_EQ(list.mods->at(2).modId, "three");
    ASSERT_TRUE(list.configurations);
    EXPECT_EQ(list.configurations->size(), 1u);
    // No member sets these three values; the merged list gets them from resolve_group itself.
    EXPECT_EQ(list.includeModStatus, false);
    EXPECT_EQ(list.includeModVersions, true);
    EXPECT_EQ(list.exclusive, true);

    const auto unnamed = resolve_group(GroupDefinition{}, {});
    EXPECT_EQ(unnamed.list.name, "Unnamed Modlist Group");
    EXPECT_EQ(unnamed.list.disabledEntries, std::vector<std::string>{});
    EXPECT_EQ(unnamed.list.configurations, std::nullopt);
}

TEST(GroupFile, ReadsCapitalisedKeysAndRefusesDamage) {
    TempDir dir;
    // The file starts with a UTF-8 byte order mark, mixes capitalised and plain keys and has an
    // unknown key "x"; none of these may stop the reading.
    const auto path = dir.write("g.tovringroup",
                                "\xEF\xBB\xBF{\"Name\": \"G\", \"Members\": [\"a.json\"], "
                                "\"conflictResolutions\": {\"Mod\": \"a.json\"}, \"x\": 1}");
    const GroupDefinition read = read_group_file(path).value();
    EXPECT_EQ(read.name, "G");
    EXPECT_EQ(read.members, std::vector<std::string>{"a.json"});
    EXPECT_EQ(read.conflictResolutions.at("Mod"), "a.json");  // inner keys untouched
    // The file names no schema version, so this is the default.
    EXPECT_EQ(read.schemaVersion, 1u);

    struct Case {
        const char* text;
        const char* starts;
    };
    // Three kinds of damage get three messages: text that is no JSON, JSON that is not an object,
    // and an object with a member of the wrong kind, such as a negative schema version.
    const Case cases[] = {
        {"{,}", "The group file is not valid JSON: "},
        {"[]", "The file is not a modlist group."},
        {R"({"schemaVersion": -1})", "The group file is damaged: "},
        {R"({"members": [1]})", "The group file is damaged: "},
        {R"({"conflictResolutions": {"a": 2}})", "The group file is damaged: "},
    };
    for (const Case& c : cases) {
        const auto bad = dir.write("bad.tovringroup", c.text);
        const auto result = read_group_file(bad);
        ASSERT_FALSE(result.ok()) << c.text;
        // Only the start is compared, because details of the damage may follow it.
        const std::string prefix = "Could not parse " + bad.string() + ": " + c.starts;
        EXPECT_TRUE(display_core_error(result.error()).starts_with(prefix))
            << display_core_error(result.error());
    }
}

TEST(GroupFile, WritesItsFixedForm) {
    GroupDefinition definition;
    // The 7 must not reach the file: the writer puts down the version of the form it writes, which
    // is 1.
    definition.schemaVersion = 7;
    definition.name = "G";
    definition.members = {"a.json"};
    // The choices are given with b first and come out sorted, so the same group gives the same
    // text each time.
    definition.conflictResolutions = {{"b", "a.json"}, {"A", "a.json"}};
    EXPECT_EQ(write_group_file(definition),
              "{\n  \"schemaVersion\": 1,\n  \"name\": \"G\",\n  \"members\": [\n    \"a.json\"\n"
              "  ],\n  \"conflictResolutions\": {\n    \"A\": \"a.json\",\n    \"b\": \"a.json\"\n"
              "  }\n}");
    // A missing name leaves its key out, while the empty members and choices are still written.
    EXPECT_EQ(write_group_file(GroupDefinition{}),
              "{\n  \"schemaVersion\": 1,\n  \"members\": [],\n  \"conflictResolutions\": {}\n}");
}

TEST(SaveGroupFile, RenamesByWritingFirstAndNeverTakesAnotherFilesName) {
    TempDir dir;
    GroupDefinition definition;
    definition.name = "First";
    // Without an id a new file is made and named after the group; the returned id is its path from
    // the data folder.
    const auto id = save_group_file(dir.path(), std::nullopt, definition).value();
    EXPECT_EQ(id, "Modlists/First.tovringroup");
    // The target name is taken, but by the group's own file, so this is a save in place and not a
    // clash.
    EXPECT_EQ(save_group_file(dir.path(), id, definition).value(), id);  // in place

    definition.name = "Second";
    // A new name moves the group: the id changes and the old file is gone, so callers must go on
    // with the returned id.
    const auto renamed = save_group_file(dir.path(), id, definition).value();
    EXPECT_EQ(renamed, "Modlists/Second.tovringroup");
    EXPECT_FALSE(fs::exists(dir / "Modlists/First.tovringroup"));

    dir.write("Modlists/Taken.tovringroup", "{}");
    definition.name = "Taken";
    // A refused rename must cost nothing: the group keeps its old file, and the file that owns the
    // name keeps its content.
    const auto refused = save_group_file(dir.path(), renamed, definition);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(display_core_error(refused.error()).ends_with(": \"Taken\" already exists."));
    EXPECT_TRUE(fs::exists(dir / "Modlists/Second.tovringroup"));
    EXPECT_EQ(testing::read_file(dir / "Modlists/Taken.tovringroup"), "{}");

    // A blank name cannot name a file, so a fixed one is used.
    definition.name = "  ";
    EXPECT_EQ(save_group_file(dir.path(), std::nullopt, definition).value(),
              "Modlists/Modlist group.tovringroup");
}

TEST(LoadGroupMembers, ResolvesReferencesAndShowsMissingMembers) {
    TempDir dir;
    dir.write("other/list.json", R"({"name": " Outside "})");
    dir.write("Modlists/in.json", R"({"mods": [{"modId": "a"}]})");
    dir.write("Modlists/sub/g2.tovringroup", "{}");
    const auto group = dir.write("Modlists/g.tovringroup", "{}");
    // References start from the folder of the group file, here Modlists, so "../other" lies beside
    // it. The last one is an absolute path.
    const auto loaded =
        load_group_members(dir.path(), group,
                           {"../other/list.json", ".\\in.json", "sub/g2.tovringroup", "gone.json",
                            (dir / "Modlists/in.json").string()});
    ASSERT_EQ(loaded.views.size(), 5u);
    // A list outside Modlists can be a member but has no id, hence the nullopt. Its name is
    // trimmed.
    EXPECT_EQ(loaded.views[0],
              (GroupMemberView{"../other/list.json", std::nullopt, "Outside", false}));
    // The reference is kept just as written, and only the id is cleaned up. The list has no name,
    // so the file's name without its extension stands in.
    EXPECT_EQ(loaded.views[1], (GroupMemberView{".\\in.json", "Modlists/in.json", "in", false}));
    // The file exists, yet a group inside a group counts as missing: only lists can be members.
    EXPECT_EQ(loaded.views[2], (GroupMemberView{"sub/g2.tovringroup", std::nullopt, "g2", true}));
    EXPECT_EQ(loaded.views[3], (GroupMemberView{"gone.json", "Modlists/gone.json", "gone", true}));
    EXPECT_FALSE(loaded.views[4].missing);
    // Loaded are the outside list and in.json twice, by its relative and its absolute reference.
    // Repeats under different references are not joined here.
    EXPECT_EQ(loaded.loaded.size(), 3u);
}

TEST(GroupSummary, ShowsMembersAndConflicts) {
    TempDir dir;
    dir.write("Modlists/a.json", one_mod("1.0"));
    dir.write("Modlists/b.json", one_mod("2.0"));
    const auto path = dir.write("Modlists/g.tovringroup",
                                R"({"name": "G", "members": ["a.json", "b.json", "c.json"]})");
    // Goes the whole way from the stored file: reads the group, loads its members and resolves
    // them.
    const ModlistSummary summary = summarize_stored_list(dir.path(), path);
    EXPECT_EQ(summary.kind, ModlistKind::Group);
    EXPECT_EQ(summary.name, "G");
    ASSERT_TRUE(summary.group);
    EXPECT_EQ(summary.group->members.size(), 3u);
    // The missing c.json stays visible as a member and does not keep the other two from being
    // merged.
    EXPECT_TRUE(summary.group->members[2].missing);
    ASSERT_EQ(summary.group->conflicts.size(), 1u);
    EXPECT_EQ(summary.group->conflicts[0].selected, "b.json");
    // The conflict is only reported, not left open: the mod is already listed with the version of
    // the default choice, 2.0 from b.json.
    EXPECT_EQ(summary.mods, (std::vector<ModlistModView>{{"m", "2.0", std::nullopt}}));
}

}  // namespace
}  // namespace tovrin::modlists
