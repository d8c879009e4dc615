// Listing, saving, deleting and the card icons of stored lists, as the Modlists page calls them
// through the manager's dispatcher over a home with real zip mods.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "app/commands/modlists/modlists_fixture.h"

namespace tovrin::app::testing {
namespace {

// Sends the modlist commands by name through the fixture's dispatcher and checks both the JSON
// replies and the files left in the manager folder. Every test starts from the same home: alpha
// 1.0.0 enabled, beta 2.0.0 disabled, and one config file for each. SetUp writes all of that first
// and then lists the mods, so the state has scanned them before a test's first command. Saves that
// must succeed go through save(), while the refused ones build their request by hand, because
// save() treats a refusal as a failed expectation.
class StoreCommands : public ModlistsTest {
protected:
    void SetUp() override {
        ModlistsTest::SetUp();
        home.add_zip_mod("alpha.zip", "alpha", "1.0.0");
        home.add_zip_mod("beta.zip", "beta", "2.0.0");
        // The blanks around the player name are deliberate: the defaults test expects "Wren", so
        // the reader has to trim. A disabled mod is stored as id@version, which here matches
        // beta.zip exactly.
        home.write_client_settings(
            R"({"stringSettings":{"playername":"  Wren "},)"
            R"("stringListSettings":{"disabledMods":["beta@2.0.0"],"modPaths":[]}})");
        write_text(home.data_dir() / "ModConfig/alpha.json", R"({"a": 1})");
        write_text(home.data_dir() / "ModConfig/beta.json", R"({"b": 2})");
        // Has to come after the zips and the client settings are written. A scan made earlier
        // would not know that beta is disabled, and the tests count on a save holding alpha alone.
        ok("list_mods");
    }

    // Wraps the fields in the "request" object the command expects and returns the whole reply,
    // with the summary under "saved" and the skipped configs under "warnings". An icon left out is
    // sent as JSON null, which keeps the stored icon when a list is overwritten.
    Json save(const std::string& name, Json configs, bool overwrite = false, Json icon = nullptr) {
        return ok("save_modlist", {{"request",
                                    {{"name", name},
                                     {"configs", std::move(configs)},
                                     {"overwrite", overwrite},
                                     {"icon", std::move(icon)}}}});
    }
};

// Four configs are asked for and one is stored. alpha.json arrives without a mod id and is saved
// under "alpha"; beta.json belongs to a disabled mod and is left out without a warning; the last
// two are left out with one warning each, and the save still succeeds.
TEST_F(StoreCommands, SavingKeepsTheEnabledModsAndTheReadableConfigsInside) {
    const Json result = save("  Mine  ", Json::parse(R"([
        {"relativePath": "alpha.json", "modId": null},
        {"relativePath": "beta.json", "modId": "BETA"},
        {"relativePath": "../secret.json", "modId": "alpha"},
        {"relativePath": "gone.json", "modId": "alpha"}])"));
    EXPECT_EQ(result["saved"]["id"], "Modlists/Mine.json");
    EXPECT_EQ(result["saved"]["name"], "Mine");
    EXPECT_EQ(result["saved"]["configCount"], 1);
    EXPECT_EQ(result["warnings"], Json({"../secret.json: not inside the ModConfig folder",
                                        "gone.json: No such file or directory (os error 2)"}));
    const Json file = read_json(modlists() / "Mine.json");
    EXPECT_EQ(file["mods"],
              Json::parse(R"([{"modId":"alpha","version":"1.0.0","isActive":true}])"));
    EXPECT_EQ(file["configurations"][0]["modId"], "alpha");
    EXPECT_EQ(file["configurations"][0]["relativePath"], "alpha.json");

    // A name of blanks counts as empty, since names are trimmed before they are checked.
    EXPECT_EQ(
        refused("save_modlist",
                {{"request", {{"name", " "}, {"configs", Json::array()}, {"overwrite", false}}}}),
        "Give it a name.");
    // Mine.json exists from the save above, so the same name without overwrite is refused, and the
    // error names the file in the way.
    EXPECT_EQ(refused("save_modlist",
                      {{"request",
                        {{"name", "Mine"}, {"configs", Json::array()}, {"overwrite", false}}}}),
              "I/O error at " + (modlists() / "Mine.json").string() + ": \"Mine\" already exists.");
    // A request without "configs" is refused rather than read as an empty list. Just the part of
    // the message that names the field is compared.
    EXPECT_NE(refused("save_modlist", {{"request", {{"name", "Mine"}, {"overwrite", false}}}})
                  .find("missing field `configs`"),
              std::string::npos);
}

TEST_F(StoreCommands, ALongNameSavesAndImportsUnderAShortenedFileName) {
    std::string name;
    for (int i = 0; i < 84; ++i) name += "\xE6\xBC\xA2";             // 84 CJK characters, 252 bytes
    // Each character takes 3 bytes, so the cut at 198 bytes falls between two characters and the
    // name stays valid UTF-8. With ".json" it has 203 bytes; the whole name would need 257, more
    // than the 255 that common file systems allow.
    const std::string file_name = name.substr(0, 66 * 3) + ".json";  // 66 whole characters

    const Json saved = save(name, Json::array())["saved"];
    EXPECT_EQ(saved["id"], "Modlists/" + file_name);
    EXPECT_EQ(saved["name"], name);
    EXPECT_EQ(read_json(modlists() / file_name)["name"], name) << "the list keeps its whole name";

    // The same list imported from a file of its own (as the page's file picker hands it over).
    const fs::path picked = home / "picked.json";
    // The imported name differs from the saved one in its final "x" alone, far beyond the cut, so
    // both shorten to the same file name. That file already exists, hence overwrite in the call
    // below.
    write_text(picked, R"({"name": ")" + name + R"(x", "mods": [{"modId": "alpha"}]})");
    const Json imported = ok("import_modlist", {{"path", picked.string()}, {"overwrite", true}});
    EXPECT_EQ(imported["id"], "Modlists/" + file_name) << "the same cut, so the same file";
    EXPECT_EQ(imported["name"], name + "x");
}

TEST_F(StoreCommands, AConfigLinkedFromOutsideModConfigStaysOutOfTheList) {
    const tovrin::testing::TempDir outside;
    const auto secret = outside.write("secret.json", R"({"token": "x"})");
    fs::create_symlink(secret, home.data_dir() / "ModConfig/linked.json");
    // The path away/secret.json has no ".." and ends in an ordinary file, so it can be caught only
    // by looking at where the folder link leads.
    fs::create_directory_symlink(outside.path(), home.data_dir() / "ModConfig/away");
    const Json result = save("Linked", Json::parse(R"([{"relativePath": "linked.json"},
                                                       {"relativePath": "away/secret.json"}])"));
    EXPECT_EQ(result["warnings"], Json({"linked.json: not inside the ModConfig folder",
                                        "away/secret.json: not inside the ModConfig folder"}));
    // With no config accepted, the member is absent from the file instead of being an empty array.
    EXPECT_FALSE(read_json(modlists() / "Linked.json").contains("configurations"));
}

TEST_F(StoreCommands, AConfigFileLargerThanTheEditorReadsStaysOutOfTheList) {
    write_text(home.data_dir() / "ModConfig/huge.json", "{}");
    // 4u << 20 is 4194304, so the file is one byte over the limit that the warning names. Resizing
    // grows it without the test having to build 4 MiB of text.
    fs::resize_file(home.data_dir() / "ModConfig/huge.json", (4u << 20) + 1);
    const Json result = save("Huge", Json::parse(R"([{"relativePath": "huge.json"}])"));
    EXPECT_EQ(result["warnings"], Json({"huge.json: the file is larger than 4194304 bytes"}));
    EXPECT_FALSE(read_json(modlists() / "Huge.json").contains("configurations"));
}

TEST_F(StoreCommands, SavingOverAListKeepsItsIconAndPublishedLink) {
    save("Mine", Json::array(), false, "star-icon");
    Json file = read_json(modlists() / "Mine.json");
    // The link is written into the stored file by hand, so the test needs no publishing.
    file["published"] = {{"registryId", "r1"}, {"revision", 3}, {"fingerprint", "0"}};
    write_text(modlists() / "Mine.json", file.dump());
    // This save sends a null icon, which means "keep what is stored" and does not clear it.
    const Json again = save("Mine", Json::array(), true);
    EXPECT_EQ(again["saved"]["icon"], "star-icon");
    EXPECT_EQ(again["saved"]["published"]["registryId"], "r1");
    // "changed" is not among the stored members; the reply adds it, and it is true for the stored
    // fingerprint "0".
    EXPECT_EQ(again["saved"]["published"]["changed"], true);
    // An icon of 65 characters is neither refused nor stored. The old star-icon is not kept
    // either, unlike with a null icon.
    EXPECT_EQ(save("Mine", Json::array(), true, std::string(65, 'a'))["saved"]["icon"], nullptr);
}

TEST_F(StoreCommands, ReplacingANameInOtherLetterCaseRewritesThatListNotABackup) {
    store("Modlists/Mine.json", R"({"name":"Mine","icon":"md-castle","mods":[]})");
    store("Backups/other.json", R"({"name":"Other","mods":[]})");
    // Trimmed and compared without regard to letter case, " mINE " finds Mine.json. The file keeps
    // its own name and its icon.
    const Json replaced = save(" mINE ", Json::array(), true);
    EXPECT_EQ(replaced["saved"]["id"], "Modlists/Mine.json");
    EXPECT_EQ(replaced["saved"]["icon"], "md-castle");
    // The stored list had no mods, so the one entry, alpha, shows that the file was really
    // rewritten.
    EXPECT_EQ(read_json(modlists() / "Mine.json")["mods"].size(), 1u);
    EXPECT_FALSE(fs::exists(modlists() / "mINE.json"));
    // A backup called "Other" is no match for a save, even with overwrite on: a new list appears
    // in Modlists and the backup stays.
    EXPECT_EQ(save("other", Json::array(), true)["saved"]["id"], "Modlists/other.json");
    EXPECT_TRUE(fs::exists(manager() / "Backups/other.json"));
}

TEST_F(StoreCommands, DefaultsNameThePlayerTheConfigsAndTheDisabledMods) {
    const Json defaults = ok("modlist_save_defaults");
    EXPECT_EQ(defaults["uploader"], "Wren");
    EXPECT_EQ(defaults["configs"].size(), 2u);
    EXPECT_EQ(defaults["disabledMods"], Json::parse(R"([{"modId":"beta","name":"Mod beta"}])"));
}

TEST_F(StoreCommands, DefaultsWithAnUnreadableClientSettingsHaveNoUploader) {
    home.write_client_settings("\xFF\xFE not text");
    const Json defaults = ok("modlist_save_defaults");
    EXPECT_EQ(defaults["uploader"], nullptr);
    EXPECT_EQ(defaults["configs"].size(), 2u);
    // The settings file can no longer be read, so the disabled mod must come from the scan made in
    // SetUp. Only the player name is lost.
    EXPECT_EQ(defaults["disabledMods"].size(), 1u);
}

TEST_F(StoreCommands, ListingOrdersGroupsListsAndBackupsAndComparesWithTheMods) {
    store("Modlists/zed.json", R"({"name":"Zed","mods":[{"modId":"alpha","version":"1.0.0"}]})");
    store("Modlists/apple.json",
          R"({"name":"apple","mods":[{"modId":"alpha","version":"1.0.0","isActive":true},)"
          R"({"modId":"beta","version":"2.0.0","isActive":false}]})");
    // Listed although it lies in a subfolder, and sorted by its stored name "Banana", not by its
    // file name.
    store("Modlists/Sub/Missing.json",
          R"({"name":"Banana","mods":[{"modId":"gamma","version":"3.0.0"},{"modId":"delta"}]})");
    store("Modlists/broken.json", "not json at all");
    store("Modlists/Together.tovringroup", R"({"schemaVersion":1,"name":"Together",)"
                                           R"("members":["zed.json"],"conflictResolutions":{}})");
    const auto now = fs::file_time_type::clock::now();
    // Write times are set explicitly because two files written in a row could carry the same time,
    // which would leave the order of the backups open.
    fs::last_write_time(store("Backups/old.json", R"({"name":"old","mods":[]})"),
                        now - std::chrono::hours(2));
    fs::last_write_time(
        store("Backups/new.json", R"({"name":"new","mods":[{"modId":"x","isActive":false}]})"),
        now);
    // Two folders deep, this one must not show up in the listing.
    store("Modlists/Sub/Deeper/hidden.json", "{}");

    const Json listed = ok("list_modlists");
    std::vector<std::string> ids;
    for (const Json& summary : listed) ids.push_back(summary["id"]);
    // Groups come first, then the lists by name without regard to letter case (apple, Banana,
    // broken, Zed), then the backups with the newest first.
    EXPECT_EQ(ids, (std::vector<std::string>{"Modlists/Together.tovringroup", "Modlists/apple.json",
                                             "Modlists/Sub/Missing.json", "Modlists/broken.json",
                                             "Modlists/zed.json", "Backups/new.json",
                                             "Backups/old.json"}));
    EXPECT_EQ(listed[1]["active"], true) << "beta is off and the list has it off";
    // One of apple's two stored entries is left in its summary, whereas the backup at index 5
    // still shows its inactive mod.
    EXPECT_EQ(listed[1]["mods"].size(), 1u);
    // Neither gamma nor delta is installed; delta counts as a download although it names no
    // version.
    EXPECT_EQ(listed[2]["downloadsNeeded"], 2);
    // A file that cannot be parsed is still listed, under its file name without the extension,
    // with the reason in "error".
    EXPECT_EQ(listed[3]["name"], "broken");
    EXPECT_NE(listed[3]["error"], nullptr);
    EXPECT_EQ(listed[4]["active"], true) << "Zed names no state for beta, which is off";
    EXPECT_EQ(listed[5]["mods"][0]["isActive"], false);
    // The group file stores the bare "zed.json", and the listing resolves it to the full id.
    EXPECT_EQ(listed[0]["group"]["members"][0]["id"], "Modlists/zed.json");
}

TEST_F(StoreCommands, DeletingStopsAtARefusedIdAndKeepsWhatCameAfter) {
    const auto first = store("Modlists/one.json", R"({"name":"one"})");
    const auto third = store("Modlists/three.json", R"({"name":"three"})");
    // The ids are handled in order: the first list is deleted, the id with a backslash is refused,
    // and the third is not reached. Nothing is rolled back.
    EXPECT_EQ(
        refused("delete_modlists",
                {{"ids", {"Modlists/one.json", "Modlists\\three.json", "Modlists/three.json"}}}),
        "I/O error at Modlists\\three.json: Not a modlist in the manager folder.");
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(tovrin::testing::in_private_trash("one.json"));
    EXPECT_TRUE(fs::exists(third));
    // one.json is already gone, which is no error here. The reply is the listing of what remains.
    const Json left = ok("delete_modlists", {{"ids", {"Modlists/one.json"}}});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["id"], "Modlists/three.json");
}

TEST_F(StoreCommands, AnIconChangeKeepsEveryOtherMemberInItsPlace) {
    // The file starts with a byte order mark and spells the member "Icon", so the command has to
    // cope with both.
    const auto path = store("Modlists/mine.json",
                            "\xEF\xBB\xBF{\"Icon\":\"old\",\"name\":\"Mine\",\"extra\":[1,2],"
                            "\"mods\":[]}");
    const Json summary =
        ok("set_modlist_icon",
           {{"id", "Modlists/mine.json"}, {"icon", " leaf "}, {"color", "has blank"}});
    EXPECT_EQ(summary["icon"], "leaf");
    // A colour with a blank inside becomes null instead of failing the call.
    EXPECT_EQ(summary["iconColor"], nullptr);
    // The whole text is compared to pin the layout: the mark is gone, the other members keep their
    // order, and "Icon" has been replaced by a lower-case "icon" at the end.
    EXPECT_EQ(tovrin::testing::read_file(path),
              "{\n  \"name\": \"Mine\",\n  \"extra\": [\n    1,\n    2\n  ],\n  \"mods\": [],\n"
              "  \"icon\": \"leaf\"\n}");
    // Here a null icon removes the member, while in save_modlist it keeps the old one.
    ok("set_modlist_icon", {{"id", "Modlists/mine.json"}, {"icon", nullptr}, {"color", nullptr}});
    EXPECT_FALSE(read_json(path).contains("icon"));

    store("Modlists/followed.json",
          R"({"name":"F","onlineSubscription":{"registryId":"r9","syncedRevision":1}})");
    EXPECT_EQ(refused("set_modlist_icon",
                      {{"id", "Modlists/followed.json"}, {"icon", nullptr}, {"color", nullptr}}),
              "Stop following this modlist to change its icon.");
    EXPECT_EQ(
        refused("set_modlist_icon",
                {{"id", "Modlists/none.json"}, {"icon", "a"}, {"color", nullptr}}),
        "I/O error at " + (modlists() / "none.json").string() + ": That modlist no longer exists.");

    // A group takes an icon through the same command, and its members and conflict choices must
    // survive the rewrite.
    store("Modlists/G.tovringroup", R"({"schemaVersion":1,"name":"G","members":["mine.json"],)"
                                    R"("conflictResolutions":{"alpha":"mine.json"}})");
    EXPECT_EQ(
        ok("set_modlist_icon",
           {{"id", "Modlists/G.tovringroup"}, {"icon", "box"}, {"color", "red"}})["iconColor"],
        "red");
    const Json group = read_json(modlists() / "G.tovringroup");
    EXPECT_EQ(group["members"], Json::parse(R"(["mine.json"])"));
    EXPECT_EQ(group["conflictResolutions"]["alpha"], "mine.json");
}

}  // namespace
}  // namespace tovrin::app::testing
