// Changing stored lists: groups and their conflict choices, a saved list refreshed from the
// installed mods, the builder's lists, and importing and exporting as JSON and PDF.
#include <string>

#include <gtest/gtest.h>

#include "app/commands/modlists/modlists_fixture.h"
#include "support/run_program.h"

namespace tovrin::app::testing {
namespace {

// Drives the commands that change stored lists through the fixture's ok and refused helpers, then
// reads the written files back. Each test starts with alpha 1.1.0 enabled, beta 2.0.0 disabled,
// two saved lists that disagree on alpha's version, and a backup naming gamma. Within a test the
// steps build on each other, since later calls rely on files that earlier ones stored, so they
// can't be reordered freely.
class EditCommands : public ModlistsTest {
protected:
    void SetUp() override {
        ModlistsTest::SetUp();
        home.add_zip_mod("alpha.zip", "alpha", "1.1.0");
        home.add_zip_mod("beta.zip", "beta", "2.0.0");
        home.write_client_settings(
            R"({"stringListSettings":{"disabledMods":["beta@2.0.0"],"modPaths":[]}})");
        // The mods and the settings go in before this call, so the listing covers both and beta
        // counts as disabled.
        ok("list_mods");
        // The stored versions 1.0.0 and 2.0.0 differ from each other and from the installed 1.1.0,
        // which lets the tests tell where a version came from.
        store("Modlists/one.json",
              R"({"name":"One","mods":[{"modId":"alpha","version":"1.0.0"}]})");
        store("Modlists/Sub/two.json",
              R"({"name":"Two","mods":[{"modId":"alpha","version":"2.0.0"}]})");
        store("Backups/b.json", R"({"name":"B","mods":[{"modId":"gamma"}]})");
    }

    // Wraps the request the way the command expects it and fails the test on an error; calls meant
    // to fail go through refused and spell the wrapper out.
    Json save_group(Json request) { return ok("save_modlist_group", {{"request", request}}); }
};

TEST_F(EditCommands, GroupsStoreReferencesRenameAndDropStaleChoices) {
    const Json group = save_group(
        {{"name", " Pack "},
         {"members",
          {"Modlists/one.json", "Modlists/Sub/two.json", "Backups/b.json", "Modlists/ONE.json"}}});
    EXPECT_EQ(group["id"], "Modlists/Pack.tovringroup");
    Json file = read_json(modlists() / "Pack.tovringroup");
    // Members below Modlists are stored relative to that folder, while the backup lies outside it
    // and keeps its full path.
    EXPECT_EQ(file["members"], Json({"one.json", "Sub/two.json", (backups() / "b.json").string()}))
        << "ONE.json names the member one.json again";
    // alpha conflicts because one.json pins 1.0.0 and Sub/two.json pins 2.0.0; gamma occurs in
    // just one member.
    EXPECT_EQ(group["group"]["conflicts"][0]["modId"], "alpha");

    // The reference matches the member Sub/two.json despite its backslash and its other case.
    ok("resolve_group_conflict",
       {{"id", "Modlists/Pack.tovringroup"}, {"modId", "Alpha"}, {"reference", "SUB\\two.json"}});
    ok("resolve_group_conflict",
       {{"id", "Modlists/Pack.tovringroup"}, {"modId", "ALPHA"}, {"reference", "one.json"}});
    // Both choices are for the same mod, so the second replaces the first instead of adding a key:
    // "Alpha" is gone and the latest spelling, "ALPHA", stays.
    EXPECT_EQ(read_json(modlists() / "Pack.tovringroup")["conflictResolutions"],
              Json::parse(R"({"ALPHA":"one.json"})"));
    EXPECT_EQ(
        refused("resolve_group_conflict",
                {{"id", "Modlists/Pack.tovringroup"}, {"modId", "a"}, {"reference", "x.json"}}),
        "That modlist isn't in the group.");
    EXPECT_EQ(refused("resolve_group_conflict",
                      {{"id", "Modlists/one.json"}, {"modId", "a"}, {"reference", "one.json"}}),
              "That isn't a modlist group.");

    // With an id the call edits that group, and the new name moves its file. The two members are
    // one file in different case, so the first spelling is kept.
    const Json renamed = save_group({{"id", "Modlists/Pack.tovringroup"},
                                     {"name", "Renamed"},
                                     {"members", {"sub/TWO.json", "Modlists/Sub/two.json"}}});
    EXPECT_EQ(renamed["id"], "Modlists/Renamed.tovringroup");
    EXPECT_FALSE(fs::exists(modlists() / "Pack.tovringroup"));
    file = read_json(modlists() / "Renamed.tovringroup");
    EXPECT_EQ(file["members"], Json({"sub/TWO.json"}));
    // The choice pointed to one.json, which is no longer a member, so it goes too.
    EXPECT_EQ(file["conflictResolutions"], Json::object());

    // The member "x" is no valid reference either, but the blank name is reported first.
    EXPECT_EQ(refused("save_modlist_group", {{"request", {{"name", "  "}, {"members", {"x"}}}}}),
              "Give the group a name.");
    EXPECT_EQ(
        refused("save_modlist_group",
                {{"request", {{"name", "G"}, {"members", {"Modlists/Renamed.tovringroup"}}}}}),
        "A group can't contain another group (" + (modlists() / "Renamed.tovringroup").string() +
            ").");
    // The short form written inside group files isn't accepted in a request; there the id needs
    // its "Modlists/" part.
    EXPECT_EQ(
        refused("save_modlist_group", {{"request", {{"name", "G"}, {"members", {"one.json"}}}}}),
        "I/O error at one.json: Not a modlist in the manager folder.");
}

TEST_F(EditCommands, RefreshTakesTheEnabledModsAndKeepsTheListsIdentity) {
    // alpha is listed at a stale version and "old" isn't installed; each has a configuration, so
    // the refresh has something to keep and something to drop.
    store("Modlists/mine.json",
          R"({"name":"Mine","icon":"leaf","disabledEntries":["x"],)"
          R"("mods":[{"modId":"alpha","version":"0.1"},{"modId":"old"}],)"
          R"("configurations":[{"modId":"Alpha","fileName":"a.json","content":"{}"},)"
          R"({"modId":"old","fileName":"o.json","content":"{}"}],)"
          R"("published":{"registryId":"r1","revision":2}})");
    const Json summary = ok("update_modlist_mods", {{"id", "Modlists/mine.json"}});
    EXPECT_EQ(summary["name"], "Mine");
    EXPECT_EQ(summary["icon"], "leaf");
    EXPECT_EQ(summary["active"], true);
    const Json file = read_json(modlists() / "mine.json");
    // alpha takes the installed version 1.1.0, beta is left out as disabled, and "old" disappears.
    EXPECT_EQ(file["mods"],
              Json::parse(R"([{"modId":"alpha","version":"1.1.0","isActive":true}])"));
    // One of the two configurations remains: "Alpha" matches the listed alpha ignoring case, while
    // "old" has no entry any more.
    EXPECT_EQ(file["configurations"].size(), 1u);
    EXPECT_FALSE(file.contains("disabledEntries"));
    EXPECT_EQ(file["published"]["registryId"], "r1");

    EXPECT_EQ(refused("update_modlist_mods", {{"id", "Backups/b.json"}}),
              "Only saved modlists can be updated with your mods.");
    // alpha was the one enabled mod, so switching it off leaves nothing to refresh from, and the
    // command refuses instead of storing an empty list.
    ok("set_mods_active",
       {{"keys", {(home.mods_dir() / "alpha.zip").string()}}, {"active", false}});
    EXPECT_EQ(refused("update_modlist_mods", {{"id", "Modlists/mine.json"}}),
              "No mods are enabled.");
}

TEST_F(EditCommands, TheBuilderSavesPinnedEntriesWithoutTheModDb) {
    EXPECT_EQ(
        refused("save_built_modlist", {{"request", {{"name", "B"}, {"mods", Json::array()}}}}),
        "Add some mods first.");
    // Three entries become one: " Alpha " is trimmed, "alpha" repeats it in another case and loses
    // its version 9, and the blank id is skipped.
    const Json built =
        ok("save_built_modlist",
           {{"request",
             {{"name", " Built "}, {"mods", Json::parse(R"([{"modId":" Alpha ","version":"1.1.0"},
                                                     {"modId":"alpha","version":"9"},
                                                     {"modId":"  ","version":"1"}])")}}}});
    EXPECT_EQ(built["id"], "Modlists/Built.json");
    EXPECT_EQ(read_json(modlists() / "Built.json")["mods"],
              Json::parse(R"([{"modId":"Alpha","version":"1.1.0","isActive":true}])"));
    EXPECT_EQ(read_json(modlists() / "Built.json")["includeModVersions"], true);

    // An id changes that list in place, and a blank name keeps the stored one, "One".
    const Json changed = ok("save_built_modlist",
                            {{"request",
                              {{"id", "Modlists/one.json"},
                               {"name", ""},
                               {"mods", Json::parse(R"([{"modId":"beta","version":"2.0.0"}])")}}}});
    EXPECT_EQ(changed["name"], "One");
    EXPECT_EQ(refused("save_built_modlist",
                      {{"request",
                        {{"id", "Backups/b.json"},
                         {"name", ""},
                         {"mods", Json::parse(R"([{"modId":"x","version":"1"}])")}}}}),
              "Only saved modlists can be changed here.");
    // Without an id this is a new list, and the Built.json saved above already holds the name, so
    // it isn't overwritten.
    EXPECT_EQ(
        refused("save_built_modlist",
                {{"request",
                  {{"name", "Built"}, {"mods", Json::parse(R"([{"modId":"x","version":"1"}])")}}}}),
        "I/O error at " + (modlists() / "Built.json").string() + ": \"Built\" already exists.");
}

TEST_F(EditCommands, ExportAndImportCarryTheListAsJsonAndPdf) {
    // Entries without isActive count as active, so alpha and unknownmod are exported and zeta is
    // not.
    store("Modlists/off.json",
          R"({"name":"Off","mods":[{"modId":"alpha","version":"1.1.0"},)"
          R"({"modId":"zeta","version":"4.0","isActive":false},{"modId":"unknownmod"}]})");
    const tovrin::testing::TempDir out;
    ok("export_modlist",
       {{"id", "Modlists/off.json"}, {"path", (out / "off.json").string()}, {"format", "json"}});
    EXPECT_EQ(read_json(out / "off.json")["mods"].size(), 2u);
    // The extension must fit the chosen format, here given in its object form; the refusal comes
    // before anything is written.
    EXPECT_EQ(refused("export_modlist", {{"id", "Modlists/off.json"},
                                         {"path", (out / "x.json").string()},
                                         {"format", Json::parse(R"({"pdf":null})")}}),
              "Pick a pdf file.");
    EXPECT_FALSE(fs::exists(out / "x.json"));
    // The folder "none" doesn't exist and export doesn't create it, so the system's own error is
    // passed on.
    const auto nowhere = (out / "none" / "off.json").string();
    EXPECT_EQ(refused("export_modlist",
                      {{"id", "Modlists/off.json"}, {"path", nowhere}, {"format", "json"}}),
              "Could not write " + nowhere + ": No such file or directory (os error 2)");

    ok("export_modlist",
       {{"id", "Modlists/off.json"}, {"path", (out / "off.pdf").string()}, {"format", "pdf"}});
    // The "-" sends the text to standard output. The test needs pdftotext at this very path.
    const auto text =
        tovrin::testing::run_program({"/usr/bin/pdftotext", (out / "off.pdf").string(), "-"},
                                     std::nullopt, out.path(), out.path());
    ASSERT_EQ(text.exit_code, 0) << text.err;
    EXPECT_NE(text.out.find("Mod alpha"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("unknownmod"), std::string::npos) << text.out;

    // The PDF carries enough to rebuild the list, with the same two entries as the JSON export.
    // The file is named after the list, "Off", and can lie beside off.json only where file names
    // are case-sensitive.
    const Json imported =
        ok("import_modlist", {{"path", (out / "off.pdf").string()}, {"overwrite", false}});
    EXPECT_EQ(imported["id"], "Modlists/Off.json");
    EXPECT_EQ(imported["mods"].size(), 2u);
    EXPECT_EQ(
        refused("import_modlist", {{"path", (out / "off.pdf").string()}, {"overwrite", false}}),
        "I/O error at " + (modlists() / "Off.json").string() + ": \"Off\" already exists.");
    EXPECT_EQ(
        ok("import_modlist", {{"path", (out / "off.json").string()}, {"overwrite", true}})["id"],
        "Modlists/Off.json");
    // No off.txt was ever written, so this message shows that the extension is checked before the
    // file is opened.
    EXPECT_EQ(
        refused("import_modlist", {{"path", (out / "off.txt").string()}, {"overwrite", true}}),
        "Pick a json or pdf file.");
}

}  // namespace
}  // namespace tovrin::app::testing
