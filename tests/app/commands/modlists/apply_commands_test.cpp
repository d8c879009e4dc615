// Previewing and applying a modlist over real zip mods in the data folder: the plan the preview
// shows, the steps and counts of the apply, its backup, its one edit of clientsettings.json, the
// config files it writes, its installs and version switches from a loopback fake Mod DB, a slow
// download cancelled mid-run, and the refusals before anything changes.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/commands/modlists/modlists_fixture.h"
#include "core/settings/settings.h"
#include "core/text/ascii.h"
#include "support/fake_game_script.h"

namespace tovrin::app::testing {
namespace {

// A process probe that reports a running game whatever the machine is doing; passed to home.state,
// it brings about the refusal without a real process.
std::optional<RunningGame> game_runs() { return RunningGame{"Vintagestory", 4242}; }

// Starts each test with alpha and beta installed and switched on, and a stored list that wants
// alpha off, delta on and says nothing of beta. Replacing with it therefore needs one of each kind
// of work: beta goes, delta is installed, alpha is switched off and one config file is written.
class ApplyCommands : public ModlistsTest {
protected:
    void SetUp() override {
        ModlistsTest::SetUp();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        home.add_zip_mod("alpha.zip", "alpha", "1.0.0");
        beta = home.add_zip_mod("beta.zip", "beta", "2.0.0");
        // The key "other" means nothing to the manager; it is there to show that an edit of this
        // file keeps what it doesn't know.
        home.write_client_settings(
            R"({"stringListSettings":{"disabledMods":[],"modPaths":[]},"other":1})");
        // Kept below Backups, so the list counts as a backup, and the tests that list this folder
        // must expect target.json there beside any new file.
        store("Backups/target.json", R"({"name":"Target","mods":[
            {"modId":"alpha","version":"1.0.0","isActive":false},
            {"modId":"delta","version":"1.0.0","isActive":true}],
            "configurations":[{"modId":"alpha","fileName":"alpha.json",
                               "relativePath":"alpha/alpha.json","content":"{\"on\": false}"}]})");
    }

    // Names the list by its id, which is its path below the manager's folder. The other form, used
    // by some tests, names a file by its full path.
    Json source() const { return {{"id", "Backups/target.json"}}; }

    // The zip's path, which is also the key that plans and delete_mods use for the mod.
    fs::path beta;
};

TEST_F(ApplyCommands, PreviewShowsThePlanAndChangesNothing) {
    // The raw text is compared, so even a rewrite with the same meaning would count as a change.
    const auto settings_before = tovrin::testing::read_file(home.client_settings());
    const Json preview = ok("preview_modlist", {{"source", source()}, {"mode", "replace"}});
    EXPECT_EQ(preview["name"], "Target");
    EXPECT_EQ(preview["kind"], "backup");
    // Counts the mods in the list, alpha and delta, not the installed ones, which happen to be two
    // as well.
    EXPECT_EQ(preview["modCount"], 2);
    EXPECT_EQ(preview["hasVersions"], true);
    EXPECT_EQ(preview["hasStatus"], true);
    EXPECT_EQ(preview["plan"]["install"], Json::parse(R"([{"modId":"delta","version":"1.0.0"}])"));
    // Beta is to go only because the mode is replace and the list doesn't name it.
    EXPECT_EQ(preview["plan"]["remove"][0]["key"], beta.string());
    EXPECT_EQ(preview["toDownload"], 1);
    EXPECT_EQ(preview["fromLibrary"], 0);
    EXPECT_EQ(preview["configFiles"], Json({"alpha/alpha.json"}));
    EXPECT_EQ(tovrin::testing::read_file(home.client_settings()), settings_before);
    EXPECT_EQ(files_in(backups()), std::vector<std::string>{"target.json"});

    // The same list opened as a file has no kind, although it lies in the backups folder. The mode
    // is written as an object with a null value here, which must be read like the plain string
    // "statesOnly"; in that mode delta is not installed, so nothing is left to download.
    const Json by_file =
        ok("preview_modlist", {{"source", {{"file", (backups() / "target.json").string()}}},
                               {"mode", Json::parse(R"({"statesOnly":null})")}});
    EXPECT_EQ(by_file["kind"], nullptr);
    EXPECT_EQ(by_file["plan"]["install"], Json::array());
    EXPECT_EQ(by_file["toDownload"], 0);
    EXPECT_EQ(refused("preview_modlist", {{"source", {{"id", nullptr}}}, {"mode", "add"}}),
              "Nothing to load.");
}

TEST_F(ApplyCommands, ApplyPutsAwaySwitchesWritesConfigsAndReportsEachStep) {
    serve_mod(moddb, "delta", "1.0.0");
    // Has to exist before the command runs, as the log lines are compared further down.
    const LogCapture log;
    const Json report =
        ok("apply_modlist", {{"source", source()}, {"mode", "replace"}, {"importConfigs", true}});
    EXPECT_EQ(report["installed"], 1);
    EXPECT_EQ(report["removed"], 1);
    // Beta is counted as removed and as put into the library: it is moved there, and the checks
    // below make sure it didn't go to the trash.
    EXPECT_EQ(report["toLibrary"], 1);
    // The log speaks of 2 on/off states, alpha off and delta on, but delta is already on once
    // installed, so only alpha is really switched.
    EXPECT_EQ(report["toggled"], 1);
    EXPECT_EQ(report["configsWritten"], 1);
    EXPECT_EQ(report["failures"], Json::array());
    EXPECT_EQ(report["cancelled"], false);
    ASSERT_TRUE(report["backupId"].is_string());
    // The name is a date and time followed by the reason and the number of mods before the change.
    // Only its shape is checked, since the time differs on each run.
    EXPECT_TRUE(
        std::regex_match(report["backupId"].get<std::string>(),
                         std::regex("Backups/\\d\\d [A-Z][a-z]{2} \\d{4} \u2022 \\d\\d\\.\\d\\d "
                                    "\u2022 \\d\\ds -- ModlistLoaded \\(2 mods\\)\\.json")))
        << report["backupId"];
    // Alpha and delta: two mods before, one removed, one installed.
    EXPECT_EQ(report["list"]["mods"].size(), 2u);

    EXPECT_FALSE(fs::exists(beta));
    // The library files a mod by id and version and keeps the zip's own name.
    EXPECT_TRUE(fs::is_regular_file(manager() / "Temp Cache/Cached Mods/beta/2.0.0/beta.zip"));
    EXPECT_FALSE(tovrin::testing::in_private_trash("beta.zip"));
    EXPECT_TRUE(fs::is_regular_file(home.mods_dir() / "delta-1.0.0.zip"));
    EXPECT_EQ(disabled_mods(), Json({"alpha@1.0.0"}));
    EXPECT_EQ(read_json(home.client_settings())["other"], 1);
    EXPECT_EQ(tovrin::testing::read_file(home.data_dir() / "ModConfig/alpha/alpha.json"),
              "{\"on\": false}");
    // The backup id is a path below the manager's folder, so it can be opened directly. It has to
    // hold the two mods from before the apply.
    const Json backup = read_json(manager() / report["backupId"].get<std::string>());
    EXPECT_EQ(backup["mods"].size(), 2u);

    const auto id = report["backupId"].get<std::string>();
    auto lines = log.messages();
    // Drops whatever was logged before the apply. If the first line were missing, this would empty
    // the whole list and the comparison below would fail.
    lines.erase(lines.begin(), std::find_if(lines.begin(), lines.end(), [](const auto& line) {
                    return line.starts_with("Loading modlist");
                }));
    // The install's own lines (its download address and target) belong to the Mod DB tests.
    const auto install_lines = std::erase_if(lines, [](const std::string& line) {
        return line.starts_with("Downloading delta 1.0.0 from ") ||
               line.starts_with("Installed delta 1.0.0 into ");
    });
    // Counting the removed lines keeps the filter from hiding an install that logged nothing or
    // logged twice.
    EXPECT_EQ(install_lines, 2u);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "Loading modlist 'Target' (Backups/target.json, Replace): 1 to remove, 0 version "
                  "changes, 1 to install, 2 on/off states, 1 config files, 0 skipped",
                  "Saved the 2 installed mods as backup modlist " + id + " (ModlistLoaded)",
                  "Modlist loaded: 1 installed, 0 versions changed, 1 removed (1 into the mod "
                  "library), 1 switched on/off, 1 config files written, backup " +
                      id}));

    std::vector<std::string> labels;
    for (const auto& event : events("modlist-progress")) {
        // Four steps: one for each removal and each install, then one for all the switching and
        // one for all the config files.
        EXPECT_EQ(event.payload["total"], 4);
        // Steps count from 1: before the first label is stored the size is 0, so step 1 is
        // expected.
        EXPECT_EQ(event.payload["step"], labels.size() + 1);
        labels.push_back(event.payload["label"]);
    }
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Putting away Mod beta", "Downloading delta 1.0.0",
                                        "Switching mods on and off", "Writing config files"}));
}

TEST_F(ApplyCommands, AnotherVersionIsFetchedFromTheModDbAndPutInPlace) {
    serve_mod(moddb, "alpha", "1.1.0");
    // Beta is listed at its installed version so that replace leaves it alone and alpha is the
    // only mod with work to do.
    store("Modlists/newer.json", R"({"name":"Newer","mods":[{"modId":"alpha","version":"1.1.0"},
                                    {"modId":"beta","version":"2.0.0"}]})");
    const Json report = ok("apply_modlist", {{"source", {{"id", "Modlists/newer.json"}}},
                                             {"mode", "replace"},
                                             {"importConfigs", false}});
    // A version switch is counted as changed, not as one removal and one install.
    EXPECT_EQ(report["changed"], 1) << report;
    EXPECT_EQ(report["failures"], Json::array());
    // The new version has a different file name, so the old zip must be taken away; otherwise both
    // versions would lie in the folder.
    EXPECT_FALSE(fs::exists(home.mods_dir() / "alpha.zip"));
    EXPECT_TRUE(fs::is_regular_file(home.mods_dir() / "alpha-1.1.0.zip"));
    EXPECT_TRUE(
        fs::is_regular_file(manager() / "Temp Cache/Cached Mods/alpha/1.1.0/alpha-1.1.0.zip"));
    // The zip ends up in the mods folder and in the library, yet it is downloaded once.
    EXPECT_EQ(moddb.requests_to("/files/alpha-1.1.0.zip"), 1);
}

TEST_F(ApplyCommands, CancellingASlowSecondInstallSkipsTheRestAndStillSetsStatesAndConfigs) {
    // Each mod gets its own number because the record's ids are built from it; second, for
    // example, has modid 2, assetid 1002 and release 200.
    for (const auto& [id, numeric] : {std::pair{"first", 1}, {"second", 2}, {"third", 3}})
        serve_mod(moddb, id, "1.0.0", numeric);
    // A big stored entry makes the second download drip for seconds.
    mods::testing::write_zip(moddb.root() / "files/second-1.0.0.zip",
                             {{"modinfo.json", manifest_of("second", "1.0.0")},
                              {"big.bin", std::string(200000, 'x'), ZIP_CM_STORE}});
    // The entry alone is 200000 bytes, about 49 pieces of 4096, so at 50 ms each the download
    // takes more than two seconds. It has to be stored, since that many equal letters would
    // compress to almost nothing and leave no time to cancel.
    moddb.write("behaviours.json",
                R"({"/files/second-1.0.0.zip": {"drip": {"bytes": 4096, "everyMs": 50}}})");
    store("Backups/three.json", R"({"name":"Three","mods":[
        {"modId":"alpha","version":"1.0.0","isActive":false},
        {"modId":"first","version":"1.0.0","isActive":true},
        {"modId":"second","version":"1.0.0","isActive":true},
        {"modId":"third","version":"1.0.0","isActive":true}],
        "configurations":[{"modId":"alpha","fileName":"alpha.json",
                           "relativePath":"alpha/alpha.json","content":"{\"on\": false}"}]})");

    // The apply blocks the test's own thread, so the cancel must come from another one. It waits
    // until the second zip is asked for, which puts the cancel after the first install and in the
    // middle of the second.
    std::thread canceller([&] {
        // Bounds the wait: if the second download never started, the loop would otherwise run
        // forever and the join below would hang the test.
        const auto give_up = std::chrono::steady_clock::now() + hang_guard;
        while (moddb.requests_to("/files/second-1.0.0.zip") == 0 &&
               std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(call_command("cancel_updates").ok);
    });
    const Json report =
        ok("apply_modlist",
           {{"source", {{"id", "Backups/three.json"}}}, {"mode", "add"}, {"importConfigs", true}});
    // Joined before the checks, because the thread uses the fixture's objects and a std::thread
    // destroyed while still joinable ends the program.
    canceller.join();

    EXPECT_EQ(report["cancelled"], true) << report;
    // Only the install that was interrupted is a failure; third, which was never started, is not
    // reported as one.
    EXPECT_EQ(report["failures"], Json({"second 1.0.0: Cancelled."}));
    EXPECT_EQ(report["installed"], 1);
    EXPECT_TRUE(fs::is_regular_file(home.mods_dir() / "first-1.0.0.zip"));
    EXPECT_FALSE(fs::exists(home.mods_dir() / "second-1.0.0.zip"));
    EXPECT_EQ(moddb.requests_under("/api/mod/third"), 0) << "the later install is not tried";
    EXPECT_EQ(moddb.requests_under("/files/third"), 0);
    // Cancelling ends the installs, not the whole apply: alpha is still switched off and its
    // config file still written.
    EXPECT_EQ(report["toggled"], 1);
    EXPECT_EQ(disabled_mods(), Json({"alpha@1.0.0"}));
    EXPECT_EQ(report["configsWritten"], 1);
    EXPECT_EQ(tovrin::testing::read_file(home.data_dir() / "ModConfig/alpha/alpha.json"),
              "{\"on\": false}");
    const auto steps = events("modlist-progress");
    // Stops here when there are no events, since back() on an empty vector is undefined.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().payload["label"], "Writing config files");
}

TEST_F(ApplyCommands, AFailedInstallAmongOthersLeavesNoTemporaryAndNoPartFileInMods) {
    for (const auto& [id, numeric] : {std::pair{"first", 1}, {"second", 2}, {"third", 3}})
        serve_mod(moddb, id, "1.0.0", numeric);
    // The second release is no zip: it fails its check after the first copy is already staged.
    write_text(moddb.root() / "files/second-1.0.0.zip", "not a zip at all");
    // The bad release stands in the middle, so the test sees both that the first install survives
    // the failure and that the third is still tried.
    store("Modlists/three.json", R"({"name":"Three","mods":[
        {"modId":"first","version":"1.0.0"},{"modId":"second","version":"1.0.0"},
        {"modId":"third","version":"1.0.0"}]})");

    const Json report = ok(
        "apply_modlist",
        {{"source", {{"id", "Modlists/three.json"}}}, {"mode", "add"}, {"importConfigs", false}});
    EXPECT_EQ(report["installed"], 2) << report;
    ASSERT_EQ(report["failures"].size(), 1u) << report;
    EXPECT_TRUE(report["failures"][0].get<std::string>().starts_with("second 1.0.0: ")) << report;
    // Lists the whole folder instead of looking for certain names, so a leftover of any name would
    // show. Alpha and beta stay because the mode is add.
    EXPECT_EQ(
        files_in(home.mods_dir()),
        (std::vector<std::string>{"alpha.zip", "beta.zip", "first-1.0.0.zip", "third-1.0.0.zip"}));
    // The installed files must match the served ones byte for byte, which a cut-off or mixed-up
    // copy would not.
    for (const std::string id : {"first", "third"})
        EXPECT_EQ(tovrin::testing::read_file(home.mods_dir() / (id + "-1.0.0.zip")),
                  tovrin::testing::read_file(moddb.root() / ("files/" + id + "-1.0.0.zip")));

    std::vector<std::string> done;
    // Installs made for a list report under the key "modlist:" and the mod id. Second must be
    // absent, as it never gets as far as done.
    for (const auto& event : events("update-progress"))
        if (event.payload["stage"] == "done") done.push_back(event.payload["key"]);
    EXPECT_EQ(done, (std::vector<std::string>{"modlist:first", "modlist:third"}));
}

// A mod installed out of the mod library and the library's copy share nothing: a player's edit of
// the installed zip leaves the library's copy whole, and so does putting the mod away again; a
// library copy replaced later leaves the installed mod as it was.
TEST_F(ApplyCommands, AModFromTheLibraryAndTheLibraryCopyStayApart) {
    const fs::path library = manager() / "Temp Cache/Cached Mods/delta/1.0.0";
    // Delta is put straight into the library and is not served by the fake, so an install can only
    // succeed from this copy.
    const fs::path kept = home.add_zip_mod_in(library, "delta-1.0.0.zip", "delta", "1.0.0");
    const std::string bytes = tovrin::testing::read_file(kept);
    store("Modlists/with.json", R"({"name":"With","mods":[{"modId":"delta","version":"1.0.0"}]})");
    // Lists alpha and beta without versions, so that replacing with it removes delta and nothing
    // else.
    store("Modlists/without.json", R"({"name":"Without","mods":[{"modId":"alpha"},
                                      {"modId":"beta"}]})");
    const Json add = {
        {"source", {{"id", "Modlists/with.json"}}}, {"mode", "add"}, {"importConfigs", false}};
    const fs::path installed = home.mods_dir() / "delta-1.0.0.zip";

    EXPECT_EQ(ok("apply_modlist", add)["installed"], 1);
    EXPECT_EQ(tovrin::testing::read_file(installed), bytes);
    // Opened for reading and writing without truncation, this overwrites the first bytes of the
    // existing file in place. If the installed zip were a hard link to the library's copy, the
    // edit would appear there too.
    std::fstream(installed, std::ios::in | std::ios::out | std::ios::binary) << "PK edited";
    EXPECT_EQ(tovrin::testing::read_file(kept), bytes);
    // Makes the installed file a whole zip again, with the library's bytes, before the next apply
    // looks at it.
    fs::copy_file(kept, installed, fs::copy_options::overwrite_existing);  // edited back
    const Json removed = ok("apply_modlist", {{"source", {{"id", "Modlists/without.json"}}},
                                              {"mode", "replace"},
                                              {"importConfigs", false}});
    // The library already has this version, yet putting it away still counts as going there, and
    // must neither change the copy nor send the installed zip to the trash.
    EXPECT_EQ(removed["toLibrary"], 1) << removed;
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_EQ(tovrin::testing::read_file(kept), bytes);
    EXPECT_FALSE(tovrin::testing::in_private_trash("delta-1.0.0.zip"));

    EXPECT_EQ(ok("apply_modlist", add)["installed"], 1);
    // The added icon text gives the library's copy new contents under the same name, the reverse
    // of the edit above.
    home.add_zip_mod_in(library, "delta-1.0.0.zip", "delta", "1.0.0", "an icon");
    // If the new zip had the same bytes, the check after it would pass without proving anything.
    ASSERT_NE(tovrin::testing::read_file(kept), bytes);
    EXPECT_EQ(tovrin::testing::read_file(installed), bytes);
    EXPECT_EQ(moddb.requests_to("/api/mod/delta"), 0) << "everything came from the library";
}

TEST_F(ApplyCommands, AListThatMatchesChangesNothingAndSavesNoBackup) {
    // The list has no configurations either, so asking to import them adds no work.
    store("Modlists/same.json", R"({"name":"Same","mods":[{"modId":"alpha","version":"1.0.0"},
                                   {"modId":"beta","version":"2.0.0"}]})");
    const Json report = ok(
        "apply_modlist",
        {{"source", {{"id", "Modlists/same.json"}}}, {"mode", "replace"}, {"importConfigs", true}});
    EXPECT_EQ(report["removed"], 0);
    // No backup is made when the plan is empty, so applying a matching list again doesn't fill the
    // backups folder.
    EXPECT_EQ(report["backupId"], nullptr);
    EXPECT_EQ(report["list"]["mods"].size(), 2u);
    EXPECT_TRUE(events("modlist-progress").empty());
    EXPECT_EQ(files_in(backups()), std::vector<std::string>{"target.json"});
}

TEST_F(ApplyCommands, NothingChangesWhileTheGameRunsOrTheSourceFails) {
    state = home.state(game_runs);
    EXPECT_EQ(refused("apply_modlist",
                      {{"source", source()}, {"mode", "replace"}, {"importConfigs", true}}),
              "Vintage Story is running. Close the game first.");
    // Back to a state that sees no running game; otherwise the refusals below could come from the
    // game check and not from their own cause.
    state = home.state();
    EXPECT_EQ(
        refused("apply_modlist",
                {{"source", {{"file", "/x/list.txt"}}}, {"mode", "add"}, {"importConfigs", false}}),
        "Pick a json or pdf file.");
    // The length is given because a string made from the bare literal would end at the NUL, as
    // "/x/a". All 11 characters have to arrive for the path to be refused for that reason.
    EXPECT_EQ(refused("preview_modlist",
                      {{"source", {{"file", std::string("/x/a\0b.json", 11)}}}, {"mode", "add"}}),
              "Invalid source: a path cannot contain a NUL character");
    EXPECT_NE(
        refused("apply_modlist", {{"source", source()}, {"mode", "all"}, {"importConfigs", true}})
            .find("unknown variant `all`, expected one of `replace`, `add`, `statesOnly`"),
        std::string::npos);
    // Checked once after all the refusals: beta would be gone and a second backup present if one
    // of them had got as far as changing something.
    EXPECT_TRUE(fs::exists(beta));
    EXPECT_EQ(files_in(backups()), std::vector<std::string>{"target.json"});
}

TEST_F(ApplyCommands, DeletingModsSavesADatedBackupOfEveryInstalledMod) {
    ok("list_mods");
    ok("delete_mods", {{"keys", {beta.string()}}});
    auto names = files_in(backups());
    std::erase(names, "target.json");
    // The size is asserted first because names[0] is read below.
    ASSERT_EQ(names.size(), 1u);
    // The count includes beta itself, so the backup holds the mods as they were before the
    // deletion.
    EXPECT_TRUE(names[0].ends_with(" -- ModsDeleted (2 mods).json")) << names[0];
    const Json backup = read_json(backups() / names[0]);
    // The name inside the file is the file name without its last 5 characters, ".json".
    EXPECT_EQ(backup["name"], names[0].substr(0, names[0].size() - 5));
    EXPECT_EQ(backup["includeModStatus"], true);
}

TEST_F(ApplyCommands, ModsInsideTheGameFolderAreNeverPutAway) {
    tovrin::testing::write_fake_game(home / "game", "Vintagestory");
    // A relative modPaths entry is searched in the data folder and in the game folder.
    home.write_client_settings(
        R"({"stringListSettings":{"disabledMods":[],"modPaths":["Mods","Extra"]}})");
    // The target list doesn't name ownmod, so replace would put it away like beta if it didn't lie
    // in the game folder.
    const auto inside = home.add_zip_mod_in(home / "game" / "Extra", "own.zip", "ownmod", "1.0.0");
    Settings settings = default_settings();
    settings.game_directory = (home / "game").string();
    home.save(settings);
    // Made anew after the settings are saved, so that the state works with the game folder set
    // above.
    state = home.state();
    const Json preview = ok("preview_modlist", {{"source", source()}, {"mode", "replace"}});
    ASSERT_EQ(preview["plan"]["remove"].size(), 1u) << preview["plan"].dump();
    EXPECT_EQ(preview["plan"]["remove"][0]["key"], beta.string());
    const Json report =
        ok("apply_modlist", {{"source", source()}, {"mode", "replace"}, {"importConfigs", false}});
    EXPECT_TRUE(fs::exists(inside));
    EXPECT_FALSE(fs::exists(beta));
    EXPECT_EQ(report["configsWritten"], 0);
    EXPECT_FALSE(fs::exists(home.data_dir() / "ModConfig/alpha/alpha.json"));
    const auto steps = events("modlist-progress");
    ASSERT_FALSE(steps.empty());
    // The step for config files is announced even though the import is off and none are written,
    // so the label alone doesn't mean that a file was touched.
    EXPECT_EQ(steps.back().payload["label"], "Writing config files");
}

TEST_F(ApplyCommands, EveryCopyOfAModIsSwitchedAndCounted) {
    // A second copy whose id differs only in case, so matching the list's alpha must ignore case
    // and must not stop at the first hit.
    home.add_zip_mod("alpha-copy.zip", "ALPHA", "1.0.0");
    const Json report = ok(
        "apply_modlist", {{"source", source()}, {"mode", "statesOnly"}, {"importConfigs", false}});
    // Counts files, not ids: both copies are switched although they share one entry in the
    // settings.
    EXPECT_EQ(report["toggled"], 2);
    EXPECT_EQ(report["removed"], 0);
    // Delta is in the list but not installed; with statesOnly that is neither an install nor a
    // failure.
    EXPECT_EQ(report["installed"], 0);
    EXPECT_EQ(report["failures"], Json::array());
    const Json disabled = disabled_mods();  // one entry: the copies' entries are equal
    ASSERT_EQ(disabled.size(), 1u);
    // Case is ignored because the one entry may carry the spelling of either copy.
    EXPECT_TRUE(equals_ignoring_ascii_case(disabled[0].get<std::string>(), "alpha@1.0.0"));
    // The returned list must show each copy as off, not only the one whose spelling is in the
    // entry.
    for (const Json& mod : report["list"]["mods"]) {
        if (equals_ignoring_ascii_case(mod["modId"].get<std::string>(), "alpha")) {
            EXPECT_EQ(mod["isActive"], false) << mod["fileName"];
        }
    }
}

}  // namespace
}  // namespace tovrin::app::testing
