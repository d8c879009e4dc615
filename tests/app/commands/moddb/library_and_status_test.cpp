// moddb_status, moddb_details, the library's size limit through update_preferences, the two
// cache commands, fix_dependencies, thumbnails and card reports, in process against the fake.
#include <thread>

#include <sys/time.h>

#include "app/commands/moddb/moddb_commands_fixture.h"
#include "app/commands/moddb/mod_cache.h"
#include "core/moddb/cache.h"

namespace tovrin::app::testing {
namespace {

// The four zips cover one outcome each: a newer release on the fake, no record there, a server
// error, and a mod of the game itself that the status leaves out.
TEST_F(ModDbCommands, StatusOffersUpdatesAndSortsTheUnknownAndTheUnreachable) {
    home.add_zip_mod("examplemod.zip", "examplemod", "1.0.0");
    home.add_zip_mod("notfound.zip", "notfound", "1.0.0");
    home.add_zip_mod("flaky.zip", "flaky", "1.0.0");
    home.add_zip_mod("VSSurvivalMod.zip", "VSSurvivalMod", "1.21.0");
    serve_mod("examplemod", "1.1.0");
    // A 503 is a failure and not an answer, so flaky must end up among the unchecked mods; without
    // this override it would look just like notfound, which has no record.
    fake.write("behaviours.json", R"({"/api/mod/flaky": {"status": 503, "body": "busy"}})");
    auto state = make_state();
    ASSERT_TRUE(call_moddb(state, "list_mods").ok);

    const Reply cached = call_moddb(state, "moddb_status", {{"mode", "cacheOnly"}});
    ASSERT_TRUE(cached.ok) << cached.value.dump();
    EXPECT_EQ(cached.value["unchecked"].size(), 3u) << "the game's own mods are in no list";
    // This has to be checked before the refresh below, which does send requests.
    EXPECT_EQ(fake.requests_under("/api/mod/"), 0);

    const Reply status = call_moddb(state, "moddb_status", {{"mode", "refresh"}});
    ASSERT_TRUE(status.ok) << status.value.dump();
    ASSERT_EQ(status.value["entries"].size(), 1u) << status.value.dump();
    const Json& summary = status.value["entries"][0]["summary"];
    EXPECT_EQ(summary["update"]["message"], "Update available: 1.1.0");
    EXPECT_EQ(status.value["updatesAvailable"], 1);
    // Both lists name a mod by the full path of its zip, not by its mod id.
    EXPECT_EQ(status.value["notOnModDb"], Json::array({(home.mods_dir() / "notfound.zip").string()}));
    EXPECT_EQ(status.value["unchecked"], Json::array({(home.mods_dir() / "flaky.zip").string()}));
    // One unreachable mod doesn't fail the call: the reply is ok, carries the results it could get
    // and puts the trouble in its error text.
    EXPECT_NE(status.value["error"].get<std::string>().find("Couldn't reach the Mod DB"), std::string::npos);

    const Reply bad = call_moddb(state, "moddb_status", {{"mode", "sometimes"}});
    EXPECT_NE(error_message_of(bad).find("expected one of `cacheOnly`, `refresh`, `force`"),
              std::string::npos) << error_message_of(bad);
}

TEST_F(ModDbCommands, DetailsCarryTheDescriptionAndTheLibrarysVersions) {
    serve_mod("examplemod", "1.1.0");
    for (const char* version : {"1.2.0", "1.10.0"})
        write_text(library() / "examplemod" / version / "examplemod.zip", "zip");
    // The library's other layout: the version is the file's own name instead of a folder, and it
    // must be listed just like the two above.
    write_text(library() / "examplemod" / "1.9.0.zip", "z");
    auto state = make_state();
    const Reply details = call_moddb(state, "moddb_details", {{"modId", "examplemod"}, {"force", false}});
    ASSERT_TRUE(details.ok) << details.value.dump();
    EXPECT_EQ(details.value["descriptionHtml"], "<p>About examplemod</p>");
    EXPECT_EQ(details.value["info"]["releases"][0]["version"], "1.1.0");
    std::vector<std::string> versions;
    for (const auto& cached : details.value["cachedVersions"]) versions.push_back(cached["version"]);
    // Newest first, compared number by number: 10 is above 9, so 1.10.0 leads. Sorted as text the
    // order would be 1.9.0, 1.2.0, 1.10.0.
    EXPECT_EQ(versions, (std::vector<std::string>{"1.10.0", "1.9.0", "1.2.0"}));
    EXPECT_EQ(details.value["error"], nullptr);
}

// Dates a file to a whole second since 1970, so that the trim's oldest-first order comes from the
// test and not from how fast the files were written.
void set_mtime(const fs::path& path, long seconds) {
    const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimes(path.c_str(), times);
}

TEST_F(ModDbCommands, ALowerLimitTrimsUnprotectedFilesAndClearingEmptiesTheLibrary) {
    home.add_zip_mod("kept.zip", "kept", "1.0.0");
    const std::string megabyte(1048576, 'x');
    write_text(library() / "old/1.0.0/old.zip", megabyte);
    write_text(library() / "older/1.0.0/older.zip", megabyte);
    write_text(library() / "kept/1.0.0/kept.zip", megabyte);
    // A version a saved modlist names is protected like an installed one.
    write_text(library() / "listed/3.0.0/listed.zip", megabyte);
    write_text(home.manager_dir() / "Modlists/keep.json",
               R"({"name":"Keep","mods":[{"modId":"listed","version":"3.0.0"}]})");
    // Four files of 1048576 bytes make 4194304; these 3 bytes push the library past four times
    // 1048576, so a limit of 4 has something to trim.
    write_text(library() / "loose/2.0.zip", "abc");
    write_text(library() / "leftover/1.0/x.zip.tmp", "tmp");
    // The two protected files get the earliest times, 400 and 500. A trim that went by age alone
    // would take them first, so losing older (1000) instead shows that protection comes before
    // age.
    set_mtime(library() / "older/1.0.0/older.zip", 1000);
    set_mtime(library() / "old/1.0.0/old.zip", 2000);
    set_mtime(library() / "kept/1.0.0/kept.zip", 500);
    set_mtime(library() / "listed/3.0.0/listed.zip", 400);
    auto state = make_state();
    ASSERT_TRUE(call_moddb(state, "list_mods").ok);

    const Reply changed = call_moddb(state, "update_preferences", {{"patch", {{"modCacheLimitMb", 4}}}});
    ASSERT_TRUE(changed.ok) << changed.value.dump();
    EXPECT_EQ(changed.value["settings"]["modCacheLimitMb"], 4);
    EXPECT_FALSE(fs::exists(library() / "older")) << "the oldest unprotected file and its folders go";
    // Removing one file of 1048576 bytes already brings the total below the limit, so the trim has
    // to stop before the next oldest, dated 2000.
    EXPECT_TRUE(fs::exists(library() / "old/1.0.0/old.zip"));

    // Zero means that no unprotected file may stay, not that there is no limit. Protected copies
    // stay even though they exceed it: two files, 2097152 bytes.
    ASSERT_TRUE(call_moddb(state, "update_preferences", {{"patch", {{"modCacheLimitMb", 0}}}}).ok);
    const Reply stats = call_moddb(state, "mod_cache_stats");
    ASSERT_TRUE(stats.ok);
    EXPECT_EQ(stats.value["bytes"], 2 * 1048576.0) << "only the installed and listed versions stay";
    EXPECT_TRUE(fs::exists(library() / "kept/1.0.0/kept.zip"));
    EXPECT_TRUE(fs::exists(library() / "listed/3.0.0/listed.zip"));
    EXPECT_EQ(stats.value["limitMb"], 0);

    // A negative limit is refused and leaves the stored one alone: the reply to clear_mod_cache
    // below still reports 0.
    const Reply invalid = call_moddb(state, "update_preferences", {{"patch", {{"modCacheLimitMb", -1}}}});
    EXPECT_FALSE(invalid.ok);
    // Clearing goes further than a limit of 0: the protected copies and the library folder itself
    // go too.
    const Reply cleared = call_moddb(state, "clear_mod_cache");
    ASSERT_TRUE(cleared.ok) << cleared.value.dump();
    // The texts are compared because Json equality treats 0 and 0.0 as equal; this way bytes must
    // be a floating-point number and limitMb an integer.
    EXPECT_EQ(cleared.value.dump(), Json({{"bytes", 0.0}, {"limitMb", 0}, {"path", library().string()}}).dump());
    EXPECT_FALSE(fs::exists(library()));
    EXPECT_TRUE(call_moddb(state, "clear_mod_cache").ok) << "no library is fine";
}

// No list_mods call comes first here, unlike in the test above. A trim that took the missing scan
// for "no mods installed" would delete the copy of kept along with the spare one.
TEST_F(ModDbCommands, ALimitBeforeTheFirstScanKeepsTheInstalledVersionsCopies) {
    home.add_zip_mod("kept.zip", "kept", "1.0.0");
    // The text names no mod, so the copy can only be matched to the installed mod through its
    // folders, kept/1.0.0.
    write_text(library() / "kept/1.0.0/kept.zip", "installed");
    write_text(library() / "other/2.0.0/other.zip", "spare");
    auto state = make_state();  // nothing scanned in this process yet

    const Reply changed = call_moddb(state, "update_preferences", {{"patch", {{"modCacheLimitMb", 0}}}});
    ASSERT_TRUE(changed.ok) << changed.value.dump();
    EXPECT_TRUE(fs::exists(library() / "kept/1.0.0/kept.zip"));
    EXPECT_FALSE(fs::exists(library() / "other"));

    // A profile change empties the cache: the next trim scans again rather than keep nothing.
    ASSERT_TRUE(call_moddb(state, "change_profile", {{"change", {{"action", "switch"}, {"name", "Default"}}}}).ok);
    // Written again so that the second trim has something to remove; its disappearance proves that
    // the trim ran and did not merely skip everything.
    write_text(library() / "other/2.0.0/other.zip", "spare");
    // The limit was 0 already, so this also shows that patching the same value again still trims.
    ASSERT_TRUE(call_moddb(state, "update_preferences", {{"patch", {{"modCacheLimitMb", 0}}}}).ok);
    EXPECT_TRUE(fs::exists(library() / "kept/1.0.0/kept.zip"));
    EXPECT_FALSE(fs::exists(library() / "other"));
}

TEST_F(ModDbCommands, TheReplyComesAtOnceAndTheTrimWaitsForARunningOperation) {
    write_text(library() / "old/1.0.0/old.zip", "xyz");
    auto state = make_state();
    // The test holds the lock in place of an install. If the command waited for the lock before
    // replying, the call below would never return.
    std::unique_lock operation(state->operation_lock);  // an install is running
    const Reply reply = call_moddb(state, "update_preferences", {{"patch", {{"modCacheLimitMb", 0}}}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value["settings"]["modCacheLimitMb"], 0);
    // The new limit is on disk while the trim is still waiting, so saving does not depend on the
    // lock.
    EXPECT_EQ(home.saved_settings().mod_cache_limit_mb, 0u);
    // Gives a trim that ignores the lock time to do its damage; checking straight after the reply
    // could pass by luck.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(fs::exists(library() / "old/1.0.0/old.zip")) << "no trim beside an install";
    operation.unlock();
    // The trim finishes some time after the unlock, so this polls every 10 ms for up to about 10
    // seconds. It waits for the folder to go, not only the file.
    for (int waited = 0; fs::exists(library() / "old") && waited < 10000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(fs::exists(library() / "old")) << "trimmed once the install has ended";
}

TEST_F(ModDbCommands, PreferencesPatchTheListsAndTheSkippedVersions) {
    auto state = make_state();
    // One patch carries many changes, and each is normalised: spaces are trimmed, ids become lower
    // case, and CarryOn and carryon shrink to one exclusion. Taking zed off the favourites, where
    // it never was, must not fail the rest.
    const Reply reply = call_moddb(
        state, "update_preferences",
        {{"patch",
          {{"targetGameVersion", " 1.21.0 "},
           {"skip", {{"modId", " CarryOn "}, {"version", "1.2.0"}}},
           {"updateExcluded", {{"modIds", {"CarryOn", "carryon"}}, {"on", true}}},
           {"favourite", {{"modIds", {"zed"}}, {"on", false}}},
           {"theme", "light"},
           {"offlineMode", true}}}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    const Settings saved = home.saved_settings();
    EXPECT_EQ(saved.target_game_version, "1.21.0");
    EXPECT_EQ(saved.skipped_mod_versions.at("carryon"), "1.2.0");
    EXPECT_EQ(saved.update_exclusions, std::vector<std::string>{"carryon"});
    EXPECT_TRUE(saved.offline_mode);
    // The client was made before the patch, so the switch has to reach the one the state already
    // holds and not just the settings file.
    EXPECT_TRUE(moddb_client(*state).value()->offline());

    // Blank values clear: a version of only spaces removes the skip for that mod, and an empty
    // target version goes back to none.
    ASSERT_TRUE(call_moddb(state, "update_preferences",
                           {{"patch", {{"skip", {{"modId", "carryon"}, {"version", " "}}},
                                       {"targetGameVersion", ""}}}}).ok);
    EXPECT_TRUE(home.saved_settings().skipped_mod_versions.empty());
    EXPECT_FALSE(home.saved_settings().target_game_version);
}

// The needs form a ring: rootmod needs liba, liba needs libb, and libb needs rootmod again. That
// liba needs libb shows only in what the fake serves for liba, hence the passes; the ring ends
// because rootmod is already installed.
TEST_F(ModDbCommands, FixingDependenciesInstallsAChainPassByPass) {
    write_text(home.mods_dir() / "root" / "modinfo.json",
               manifest_of("rootmod", "1.0.0", R"({"liba":"1.0.0","game":""})"));
    serve_mod("liba", "1.0.0", 2, R"({"libb":"*"})");
    serve_mod("libb", "1.0.0", 3, R"({"rootmod":""})");
    auto state = make_state();
    ASSERT_TRUE(call_moddb(state, "list_mods").ok);
    const std::string key = (home.mods_dir() / "root").string();
    const Reply reply = call_moddb(state, "fix_dependencies", {{"key", key}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value["done"], Json::parse(R"(["Installed liba 1.0.0","Installed libb 1.0.0"])"));
    // The game entry among the dependencies must not be looked up as a mod, or it would show here
    // as a failure.
    EXPECT_EQ(reply.value["failures"], Json::array());
    EXPECT_EQ(progress_of(key).back(), "done");
    EXPECT_TRUE(fs::exists(home.mods_dir() / "libb-1.0.0.zip"));

    const Reply nothing = call_moddb(state, "fix_dependencies", {{"key", key}});
    ASSERT_TRUE(nothing.ok);
    EXPECT_EQ(nothing.value["done"], Json::array());
    // A key that matches no installed mod is an error, unlike a mod that simply needs nothing,
    // which gives an empty list.
    const Reply gone = call_moddb(state, "fix_dependencies", {{"key", key + "x"}});
    EXPECT_EQ(error_message_of(gone), "That mod is no longer installed. The list will refresh.");
}

TEST_F(ModDbCommands, FixingDependenciesEnablesThroughClientSettingsAndReportsFailures) {
    write_text(home.mods_dir() / "root" / "modinfo.json",
               manifest_of("rootmod", "1.0.0", R"({"liboff":"","libnone":"2.0.0"})"));
    home.add_zip_mod("liboff.zip", "liboff", "1.0.0");
    // A disabled mod is an id@version entry in this list, so enabling liboff means removing its
    // entry, not installing it again.
    home.write_client_settings(R"({"stringListSettings":{"disabledMods":["liboff@1.0.0"]}})");
    serve_mod("libnone", "1.0.0", 5);
    auto state = make_state();
    ASSERT_TRUE(call_moddb(state, "list_mods").ok);
    const std::string key = (home.mods_dir() / "root").string();
    const Reply reply = call_moddb(state, "fix_dependencies", {{"key", key}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value["done"], Json::parse(R"(["Enabled liboff"])"));
    EXPECT_EQ(reply.value["failures"],
              Json::parse(R"(["libnone: The Mod DB has no release of v2.0.0 or newer for your game version."])"));
    const Json settings = Json::parse(tovrin::testing::read_file(home.client_settings()));
    EXPECT_EQ(settings["stringListSettings"]["disabledMods"], Json::array());
    // A single failure decides the final stage, even though liboff was enabled and the reply is
    // ok.
    EXPECT_EQ(progress_of(key).back(), "failed");
}

TEST_F(ModDbCommands, ThumbnailsComeFromRecordsThenRequestsAndFailuresWait) {
    serve_mod("examplemod", "1.1.0");
    fake.write("behaviours.json", R"({"/api/mod/flaky": {"status": 500, "body": "down"}})");
    auto state = make_state();
    // Four ids, three mods: ExampleMod and examplemod are folded into one lower-case key and cost
    // one request.
    const Reply first = call_moddb(state, "browse_thumbnails",
                                   {{"modIds", {"ExampleMod", "examplemod", "unknown", "flaky"}}});
    ASSERT_TRUE(first.ok) << first.value.dump();
    EXPECT_EQ(first.value, Json::parse(R"({"examplemod":null,"unknown":null})"))
        << "no logo; the failed id is left out";
    EXPECT_EQ(fake.requests_to("/api/mod/examplemod"), 1);
    const Reply second = call_moddb(state, "browse_thumbnails", {{"modIds", {"examplemod", "flaky"}}});
    // While its failure waits, flaky is answered with null instead of being left out, and no
    // request is sent. The total of 2 is one request for each mod, both from the first call.
    EXPECT_EQ(second.value, Json::parse(R"({"examplemod":null,"flaky":null})"));
    EXPECT_EQ(fake.requests_to("/api/mod/examplemod") + fake.requests_to("/api/mod/flaky"), 2)
        << "answers from memory; the failure waits ten minutes";
    EXPECT_TRUE(moddb::read_thumbnails_cache(home.manager_dir() / "Temp Cache" / "tovrin3 Mod Database"));
}

TEST_F(ModDbCommands, CardReportsNameTheNewestReleaseAndNullWithoutReports) {
    serve_mod("examplemod", "1.1.0");
    auto state = make_state();
    const Reply reply = call_moddb(state, "browse_card_reports", {{"modIds", {"ExampleMod", "nosuch"}}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    // Null means the mod was found but has no reports; nosuch, which the fake doesn't know, gets
    // no key at all.
    EXPECT_EQ(reply.value, Json::parse(R"({"examplemod":null})"));
    const Reply empty = call_moddb(state, "browse_card_reports", {{"modIds", Json::array()}});
    EXPECT_EQ(empty.value, Json::object());
}

}  // namespace
}  // namespace tovrin::app::testing
