/*
 * Checks how a modlist and the installed mods are turned into a plan of installs, version changes,
 * state switches and removals, and how a modlist is made from installed mods. Lists come from JSON
 * text through the real parser, so trimming and optional fields take part, while installed mods
 * are built by a helper with predictable keys and names. The plans are plain values compared field
 * by field; nothing is installed or removed here. The last test closes the circle by planning a
 * saved list against its own source.
 */
#include "core/modlists/apply/plan_apply.h"

#include <gtest/gtest.h>

#include "core/describe/json.h"
#include "core/modlists/format/modlist_text.h"

namespace tovrin::modlists {
namespace {

using mods::InstalledMod;
using mods::ModSourceKind;

// The key is built from the id and version, for example "/mods/older-1.0.0", so expected plans can
// spell it out and two copies of one id stay distinct. It must be built before the version is
// moved away.
InstalledMod installed(std::string id, std::optional<std::string> version, bool active = true,
                       ModSourceKind kind = ModSourceKind::Zip) {
    InstalledMod mod;
    mod.key = "/mods/" + id + "-" + version.value_or("none");
    mod.modId = id;
    mod.name = id + " name";
    mod.version = std::move(version);
    mod.isActive = active;
    mod.sourceKind = kind;
    return mod;
}

Modlist parsed(std::string_view text) { return parse_modlist_text(text).value(); }

TEST(PlanApply, InstallsSwitchesVersionsSetsStatesAndRemoves) {
    // Covers one outcome per entry. Ids are matched trimmed and without regard to case, so " Same
    // " finds "same", and the later "same" with version 9 is ignored because the first entry wins.
    // The game's own ids are never planned for installation.
    const Modlist list = parsed(R"({"mods": [
        {"modId": "new", "version": " 2.0 ", "isActive": false},
        {"modId": " Same ", "version": "V1.0.0", "isActive": true},
        {"modId": "older", "version": "1.0", "isActive": false},
        {"modId": "loose", "version": "3", "isActive": true},
        {"modId": "noversion", "version": "1.5"},
        {"modId": "VSSurvivalMod"}, {"modId": "game"}, {"modId": "Creative"},
        {"modId": "same", "version": "9"}]})");
    const std::vector<InstalledMod> mods = {
        installed("same", "1.0.0"),
        installed("older", "1.0.0"),
        installed("loose", "1", false, ModSourceKind::Assembly),
        installed("noversion", std::nullopt),
        installed("gone", "1"),
        installed("gone", "2"),
        installed("VSEssentials", "1.21"),
    };
    const ApplyPlan plan = plan_apply(list, mods, LoadMode::Replace, false);
    EXPECT_EQ(plan.install, (std::vector<PlannedInstall>{{"new", "2.0"}}));
    // "1.0.0" and "1.0" count as different versions, so "older" is changed. An installed mod of
    // unknown version is changed too, and its old version stays null in the plan.
    EXPECT_EQ(plan.changeVersion,
              (std::vector<PlannedVersionChange>{
                  {"/mods/older-1.0.0", "older", "older name", "1.0.0", "1.0"},
                  {"/mods/noversion-none", "noversion", "noversion name", std::nullopt, "1.5"}}));
    // A loose assembly can't be replaced by another version, so it is reported here; its state is
    // still planned below.
    EXPECT_EQ(plan.skipped,
              std::vector<std::string>{"loose name (wants 3, can't change a loose file)"});
    // "noversion" is missing because its entry gives no isActive value.
    EXPECT_EQ(plan.states, (std::vector<PlannedState>{
                               {"new", false}, {"same", true}, {"older", false}, {"loose", true}}));
    // Counts installed mods whose state really flips: "older" goes off and "loose" goes on. "same"
    // is already on, and "new" is not installed yet.
    EXPECT_EQ(plan.toggles, 2u);
    // Both copies of an unlisted mod go, but VSEssentials stays although the list doesn't name it.
    EXPECT_EQ(plan.remove, (std::vector<PlannedModRef>{{"/mods/gone-1", "gone", "gone name"},
                                                       {"/mods/gone-2", "gone", "gone name"}}));
    EXPECT_EQ(plan.disabledEntries, std::nullopt);
    EXPECT_FALSE(plan_is_empty(plan));

    const ApplyPlan add = plan_apply(list, mods, LoadMode::Add, false);
    EXPECT_TRUE(add.remove.empty());
    EXPECT_EQ(add.install.size(), 1u);

    const ApplyPlan states = plan_apply(list, mods, LoadMode::StatesOnly, false);
    EXPECT_TRUE(states.install.empty() && states.changeVersion.empty() && states.remove.empty() &&
                states.skipped.empty());
    // "new" drops out, since without installing it there is nothing to switch.
    EXPECT_EQ(states.states.size(), 3u);
    EXPECT_EQ(states.toggles, 2u);
}

TEST(PlanApply, OlderListsWithoutStatesCarryTheirDisabledEntries) {
    const std::string text = R"({"disabledEntries": ["  ", " a ", "b@1.0 "],
                                 "mods": [{"modId": "a"}, {"modId": "c"}]})";
    const std::vector<InstalledMod> mods = {installed("a", "1")};
    const ApplyPlan plan = plan_apply(parsed(text), mods, LoadMode::Add, false);
    EXPECT_EQ(plan.disabledEntries, (std::vector<std::string>{"a", "b@1.0"}));
    // "a" is installed and the list gives it no state, so it gets none here; "c" is about to be
    // installed and defaults to active.
    EXPECT_EQ(plan.states, (std::vector<PlannedState>{{"c", true}}));  // installs only

    Modlist with_status = parsed(text);
    // Once the list claims to carry states, its disabled entries are no longer used.
    with_status.includeModStatus = true;
    EXPECT_EQ(plan_apply(with_status, mods, LoadMode::Add, false).disabledEntries, std::nullopt);

    ApplyPlan empty_disabled;
    empty_disabled.disabledEntries = std::vector<std::string>{};
    // A present but empty list of disabled entries is still an instruction, unlike an absent one,
    // so the plan is not empty.
    EXPECT_FALSE(plan_is_empty(empty_disabled));
    ApplyPlan confirming;
    confirming.states = {{"a", true}};
    confirming.skipped = {"x"};
    // States that confirm what is already so, with no toggles counted, and skipped notes change
    // nothing, so they don't make a plan worth applying.
    EXPECT_TRUE(plan_is_empty(confirming));
}

TEST(PlanApply, ConfigsOnlyWhenWantedAndNeverOnThePage) {
    const Modlist list = parsed(R"({"mods": [{"modId": "a"}],
        "configurations": [{"modId": "a", "fileName": "a.json", "content": "{}"}]})");
    EXPECT_TRUE(plan_apply(list, {}, LoadMode::Add, false).configs.empty());
    const ApplyPlan plan = plan_apply(list, {}, LoadMode::Add, true);
    EXPECT_EQ(plan.configs.size(), 1u);
    const auto page = to_json(plan);
    // The configs are in the plan but are left out of its JSON form.
    EXPECT_FALSE(page.contains("configs"));
    EXPECT_EQ(json::write_compact(page),
              R"({"install":[{"modId":"a","version":null}],"changeVersion":[],"remove":[],)"
              R"("states":[{"modId":"a","active":true}],"disabledEntries":null,"skipped":[],)"
              R"("toggles":0})");
}

TEST(SameVersionText, ComparesTextThenNormalisedDigits) {
    EXPECT_TRUE(same_version_text(" V1.0.0 ", "v1.0.0"));
    EXPECT_TRUE(same_version_text("v1.0.0", "1.0.0"));
    // Normalising doesn't pad with zeros, so a shorter version is a different one.
    EXPECT_FALSE(same_version_text("1.0.0", "1.0"));
    // Neither text has digits; comparing just the digits would make two empty results equal.
    EXPECT_FALSE(same_version_text("beta", "gamma"));
    EXPECT_TRUE(same_version_text("Beta", "beta"));
}

TEST(HasVersions, FlagFirstThenAnyEntry) {
    EXPECT_FALSE(has_versions(parsed("{}")));
    EXPECT_TRUE(
        has_versions(parsed(R"({"mods": [{"modId": "a"}, {"modId": "a", "version": "1"}]})")));
    // An explicit false flag outweighs an entry that does have a version.
    EXPECT_FALSE(
        has_versions(parsed(R"({"includeModVersions": false, "mods": [{"version": "1"}]})")));
    EXPECT_FALSE(has_versions(parsed(R"({"mods": [{"modId": "a", "version": "  "}]})")));
}

TEST(ModlistFromInstalledMods, FirstCopyPerIdSortedAndWithoutTheGamesMods) {
    const std::vector<InstalledMod> mods = {
        installed("b-mod", " 2 ", false), installed("A-mod", "1"), installed("a-mod", "9"),
        installed("VSCreativeMod", "1"),  installed("  ", "1"),    installed("c", "  ")};
    ModlistTexts texts;
    texts.name = "  Saved ";
    texts.description = " ";
    texts.icon = " star ";
    texts.iconColor = "bad colour";
    // "A-mod" and "a-mod" are one id, so the first copy is kept with version 1 and the 9 is
    // dropped. The game's mod and the blank id are left out too, which leaves three of six. Blank
    // texts and a colour that isn't valid become absent, not empty.
    const Modlist list = modlist_from_installed_mods(mods, texts, {});
    EXPECT_EQ(list.name, "Saved");
    EXPECT_EQ(list.description, std::nullopt);
    EXPECT_EQ(list.icon, "star");
    EXPECT_EQ(list.iconColor, std::nullopt);
    ASSERT_EQ(list.mods->size(), 3u);
    EXPECT_EQ(list.mods->at(0), (ModlistMod{"A-mod", "1", true, std::nullopt, std::nullopt}));
    EXPECT_EQ(list.mods->at(1), (ModlistMod{"b-mod", "2", false, std::nullopt, std::nullopt}));
    EXPECT_EQ(list.mods->at(2).version, std::nullopt);
    EXPECT_EQ(list.configurations, std::nullopt);
    EXPECT_EQ(list.includeModStatus, true);
    EXPECT_EQ(list.exclusive, true);
    // Planned against the mods it was made from (those with an id), it changes nothing.
    std::vector<InstalledMod> with_ids = mods;
    // Index 4 is the mod with the blank id. It isn't in the saved list, so it has to go before the
    // comparison. The second copy "a-mod" may stay, because its id is listed and replacing does
    // not remove it.
    with_ids.erase(with_ids.begin() + 4);
    EXPECT_TRUE(plan_is_empty(plan_apply(list, with_ids, LoadMode::Replace, false)));
}

}  // namespace
}  // namespace tovrin::modlists
