// install_mod and update_mods in process against the fake Mod DB: the events of an install, the
// library and the downloads folder afterwards, cancelling a dripping download, keeping a disabled
// mod disabled under its new version, hostile names and archives, and the running game.
#include <thread>

#include <unistd.h>

#include "app/commands/moddb/moddb_commands_fixture.h"
#include "core/mods/install/archive_check.h"
#include "core/platform/game_running.h"

namespace tovrin::app::testing {
namespace {

// Follows one install from the first event to the files it leaves, then repeats it to show that
// the copy in the library is used.
TEST_F(ModDbCommands, InstallDownloadsKeepsACopyAndLeavesNoDownloadBehind) {
    serve_mod("examplemod", "1.1.0");
    auto state = make_state();
    // A null version leaves the choice to the command, and 1.1.0 is the one release served.
    const Reply reply = call_moddb(state, "install_mod", {{"modId", "examplemod"}, {"version", nullptr}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();

    const auto stages = progress_of("install:examplemod");
    // The checks below count back from the end, so this has to stop the test on a shorter list.
    // With exactly four events they are the start at 0.0, the 100, "installing" and "done".
    ASSERT_GE(stages.size(), 4u);
    EXPECT_EQ(stages.front(), "downloading 0.0");
    EXPECT_EQ(stages[stages.size() - 3], "downloading 100");
    EXPECT_EQ(stages[stages.size() - 2], "installing");
    EXPECT_EQ(stages.back(), "done");
    EXPECT_TRUE(fs::is_regular_file(home.mods_dir() / "examplemod-1.1.0.zip"));
    // The library files a copy under the mod's id, then the version, then the file's name. The
    // other tests here that look into the library rely on the same layout.
    EXPECT_TRUE(fs::is_regular_file(library() / "examplemod/1.1.0/examplemod-1.1.0.zip"));
    EXPECT_TRUE(empty_or_missing(downloads()));
    bool listed = false;
    // The order of the list isn't assumed; one entry with the mod's id is enough.
    for (const auto& mod : reply.value["mods"]) listed |= mod["modId"] == "examplemod";
    EXPECT_TRUE(listed) << "the reply is the rescanned list";

    // A second install of the same version finds the library copy (no second download) and is
    // refused because the file is already there.
    const Reply again = call_moddb(state, "install_mod", {{"modId", "examplemod"}, {"version", "1.1.0"}});
    EXPECT_EQ(error_message_of(again), "I/O error at " +
                                           (home.mods_dir() / "examplemod-1.1.0.zip").string() +
                                           ": A file with this name already exists in the Mods folder.");
    // The count covers both installs, so 1 means that the second didn't download.
    EXPECT_EQ(fake.requests_to("/files/examplemod-1.1.0.zip"), 1);
}

// The real Mod DB's links end in "?dl=" and the file name as it is, blanks and all.
TEST_F(ModDbCommands, ALinkWithABlankInItsFileNameDownloadsWithSteadyProgress) {
    // A bigger release sent in small pieces, so that its download passes every step.
    mods::testing::write_zip(fake.root() / "files/examplemod-1.1.0.zip",
                             {{"modinfo.json", manifest_of("examplemod", "1.1.0")},
                              {"big.bin", std::string(400000, 'x'), ZIP_CM_STORE}});
    // The record gives the link and the file's name separately, and both contain the blank; the
    // file on the fake's disk has a name without one.
    serve_record("examplemod", 1, {{"1.1.0", "files/examplemod-1.1.0.zip?dl=examplemod 1.1.0.zip",
                                    "examplemod 1.1.0.zip", {}}});
    // The entry of 400,000 bytes is stored uncompressed, as a run of one letter would otherwise
    // shrink to almost nothing. In pieces of 1024 bytes that makes about 391 of them, each roughly
    // 0.26 percent.
    fake.write("behaviours.json",
               R"({"/files/examplemod-1.1.0.zip": {"drip": {"bytes": 1024, "everyMs": 1}}})");
    auto state = make_state();
    const Reply reply = call_moddb(state, "install_mod", {{"modId", "examplemod"}, {"version", nullptr}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    // The installed file takes its name from the record, with the blank kept.
    EXPECT_TRUE(fs::is_regular_file(home.mods_dir() / "examplemod 1.1.0.zip"));
    // A blank isn't allowed in a request line, so it has to be sent as %20; the rest of the link,
    // query included, arrives as it was written.
    EXPECT_EQ(fake.last_target("/files/examplemod-1.1.0.zip"),
              "/files/examplemod-1.1.0.zip?dl=examplemod%201.1.0.zip");

    std::vector<double> percents;
    // Events of other kinds and stages are passed over, so the differences below are between
    // neighbouring download percentages.
    for (const auto& event : sink->events())
        if (event.name == "update-progress" && event.payload["stage"] == "downloading")
            percents.push_back(event.payload["percent"].get<double>());
    // Steps of 2 from 0 to 100 give about 50 events. Asking for 10 leaves room for pieces that
    // arrive together, and still fails if the progress jumps straight to the end.
    ASSERT_GE(percents.size(), 10u);
    EXPECT_EQ(percents.back(), 100.0);
    // Steps of 2 with pieces of about a quarter percent; a few pieces may arrive together.
    for (std::size_t i = 1; i < percents.size(); ++i)
        EXPECT_LE(percents[i] - percents[i - 1], 4.0) << "after " << percents[i - 1];
}

// A library copy that fails the archive check is passed over, and the good download takes its
// place there, so this and every later install of that version work.
TEST_F(ModDbCommands, ABrokenLibraryCopyIsReplacedByTheDownload) {
    serve_mod("examplemod", "1.1.0");
    // Exactly where the library looks for this version; under another name the broken file
    // wouldn't be met at all.
    const fs::path kept = library() / "examplemod/1.1.0/examplemod-1.1.0.zip";
    // Begins with the two letters a zip file starts with, but isn't an archive that can be read.
    write_text(kept, "PK broken");
    auto state = make_state();
    const Reply reply = call_moddb(state, "install_mod", {{"modId", "examplemod"}, {"version", nullptr}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_TRUE(fs::is_regular_file(home.mods_dir() / "examplemod-1.1.0.zip"));
    // The same path now passes the check, so the download has replaced the broken file and wasn't
    // filed beside it.
    EXPECT_TRUE(mods::check_mod_archive(kept));
    EXPECT_TRUE(empty_or_missing(downloads()));
    // The broken copy was moved to the trash, not deleted outright.
    EXPECT_TRUE(tovrin::testing::in_private_trash("examplemod-1.1.0.zip"));
}

// "Couldn't save the download to {}: {}" names the file once, then the system's words.
TEST_F(ModDbCommands, ADownloadThatCannotBeSavedNamesItsFileOnce) {
    serve_mod("examplemod", "1.1.0");
    // Has to match the name the install gives its download: the process id, the mod id and a 0.
    // With any other name the folder would be in nobody's way and the install would succeed.
    const fs::path blocked =
        downloads() / (std::to_string(::getpid()) + "-examplemod-0.zip");
    // Opening a folder for writing fails with EISDIR, which is error 21 on Linux and gives the end
    // of the message below.
    fs::create_directories(blocked);  // a folder where the download's file would go
    auto state = make_state();
    const Reply reply = call_moddb(state, "install_mod", {{"modId", "examplemod"}, {"version", nullptr}});
    EXPECT_EQ(error_message_of(reply),
              "Couldn't save the download to " + blocked.string() + ": Is a directory (os error 21)");
}

TEST_F(ModDbCommands, AHostileFileNameStaysInsideModsAndTheLibrary) {
    serve_zip("files/evil.zip", "evilmod", "1.0.0");
    // The record's file name tries to climb two folders up. Its slashes become underscores, so
    // "../../evil.zip" turns into the single name ".._.._evil.zip", which can't leave the folder
    // it is joined to.
    serve_record("evilmod", 7, {{"1.0.0", "files/evil.zip", "../../evil.zip", {}}});
    auto state = make_state();
    const Reply reply = call_moddb(state, "install_mod", {{"modId", "evilmod"}, {"version", nullptr}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_TRUE(fs::is_regular_file(home.mods_dir() / ".._.._evil.zip"));
    EXPECT_TRUE(fs::is_regular_file(library() / "evilmod/1.0.0/.._.._evil.zip"));
    EXPECT_FALSE(fs::exists(home.data_dir() / "evil.zip"));
    EXPECT_FALSE(fs::exists(home.manager_dir() / "Temp Cache" / "evil.zip"));
}

TEST_F(ModDbCommands, BadDownloadsAreRefusedAndDeleted) {
    // Four ways for a download to fail: a file that is no archive, an archive without a manifest,
    // a link to a file that isn't there, and a body that doesn't have its announced length.
    fake.write("files/notazip.zip", "plain text, not an archive");
    mods::testing::write_zip(fake.root() / "files/nomanifest.zip", {{"readme.txt", "hi"}});
    serve_record("notazip", 2, {{"1.0.0", "files/notazip.zip", "notazip.zip", {}}});
    serve_record("nomanifest", 3, {{"1.0.0", "files/nomanifest.zip", "nomanifest.zip", {}}});
    serve_record("gone", 4, {{"1.0.0", "files/missing.zip", "gone.zip", {}}});
    serve_mod("liar", "1.0.0", 5);
    fake.write("behaviours.json", R"({"/files/liar-1.0.0.zip": {"contentLength": "wrong"}})");
    auto state = make_state();

    // The texts are searched for within the message, because what follows the colon in the last
    // one depends on how the transfer broke off.
    const std::pair<const char*, const char*> cases[] = {
        {"notazip", "The downloaded file is not a valid Vintage Story mod archive."},
        {"nomanifest", "The downloaded file does not contain a modinfo.json manifest."},
        {"gone", "Couldn't reach the Mod DB: HTTP status 404"},
        {"liar", "Couldn't reach the Mod DB: "},  // the body ends before its announced length
    };
    for (const auto& [id, text] : cases) {
        const Reply reply = call_moddb(state, "install_mod", {{"modId", id}, {"version", nullptr}});
        EXPECT_NE(error_message_of(reply).find(text), std::string::npos) << error_message_of(reply);
        // The page learns of the end through the events too, so the last stage has to be "failed"
        // whatever the cause.
        EXPECT_EQ(progress_of(std::string("install:") + id).back(), "failed");
        EXPECT_TRUE(empty_or_missing(downloads())) << id;
        // A refused file mustn't reach the library, where a later install of the same version
        // would look first.
        EXPECT_TRUE(empty_or_missing(library() / id)) << id;
    }
    // No record is served for this id, so the install ends before there is a file to fetch and has
    // a message of its own.
    const Reply unknown = call_moddb(state, "install_mod", {{"modId", "nosuchmod"}, {"version", nullptr}});
    EXPECT_EQ(error_message_of(unknown), "nosuchmod isn't on the Mod DB, or it hasn't been looked up yet.");
}

TEST_F(ModDbCommands, CancelStopsADrippingDownloadWithNothingLeft) {
    serve_mod("examplemod", "1.1.0");
    // Pad the zip's size with a second big entry so the drip takes a while.
    mods::testing::write_zip(fake.root() / "files/examplemod-1.1.0.zip",
                             {{"modinfo.json", manifest_of("examplemod", "1.1.0")},
                              {"big.bin", std::string(200000, 'x'), ZIP_CM_STORE}});
    // A little over 200,000 bytes in pieces of 4096 are about 49 pieces, and at 50 ms each the
    // download takes some 2.4 seconds. That is the time the other thread has to cancel in.
    fake.write("behaviours.json",
               R"({"/files/examplemod-1.1.0.zip": {"drip": {"bytes": 4096, "everyMs": 50}}})");
    auto state = make_state();
    // The install blocks this thread until it ends, so the cancelling has to come from a second
    // one.
    std::thread canceller([&] {
        ASSERT_TRUE(sink->wait_for(2));  // the first percentages have arrived
        // The call gets a sink of its own, so the shared one holds the events of the install
        // alone.
        EXPECT_TRUE(call_with(state, "cancel_updates", Json::object(),
                              std::make_shared<RecordingSink>()).ok);
    });
    const Reply reply = call_moddb(state, "install_mod", {{"modId", "examplemod"}, {"version", nullptr}});
    // Joined before the checks, as the thread uses the state and the sink of this test by
    // reference.
    canceller.join();
    EXPECT_EQ(error_message_of(reply), "Cancelled.");
    EXPECT_TRUE(empty_or_missing(downloads()));
    EXPECT_FALSE(fs::exists(home.mods_dir() / "examplemod-1.1.0.zip"));
}

TEST_F(ModDbCommands, CancelDuringTheFirstOfThreeUpdatesSkipsTheOthers) {
    // The mods are installed at 1.0.0 and served at 1.1.0, so all three have an update to fetch;
    // the numeric ids keep their records apart.
    for (const auto& [id, numeric] : {std::pair{"moda", 1}, {"modb", 2}, {"modc", 3}}) {
        home.add_zip_mod(std::string(id) + ".zip", id, "1.0.0");
        serve_mod(id, "1.1.0", numeric);
    }
    // Must come after the loop, because it overwrites the small archive served for this mod. The
    // other two stay small, and would be fetched quickly if the cancelling didn't reach them.
    mods::testing::write_zip(fake.root() / "files/moda-1.1.0.zip",
                             {{"modinfo.json", manifest_of("moda", "1.1.0")},
                              {"big.bin", std::string(200000, 'x'), ZIP_CM_STORE}});
    fake.write("behaviours.json", R"({"/files/moda-1.1.0.zip": {"drip": {"bytes": 4096, "everyMs": 50}}})");
    auto state = make_state();
    ASSERT_TRUE(call_moddb(state, "list_mods").ok);
    const std::string key_a = (home.mods_dir() / "moda.zip").string();
    Json requests = Json::array();
    for (const char* id : {"moda", "modb", "modc"})
        requests.push_back({{"key", (home.mods_dir() / (std::string(id) + ".zip")).string()}, {"version", nullptr}});

    std::thread canceller([&] {
        // three queued events, then the first download's 0 and a first percentage
        ASSERT_TRUE(sink->wait_for(5));
        EXPECT_TRUE(call_with(state, "cancel_updates", Json::object(),
                              std::make_shared<RecordingSink>()).ok);
    });
    const Reply reply = call_moddb(state, "update_mods", {{"requests", requests}});
    canceller.join();
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value["cancelled"], true);
    // The reply has an outcome for the update that had begun and none for the two still waiting.
    ASSERT_EQ(reply.value["outcomes"].size(), 1u);
    EXPECT_EQ(reply.value["outcomes"][0]["message"], "Cancelled.");
    EXPECT_EQ(reply.value["outcomes"][0]["fromVersion"], "1.0.0");
    // The waiting mods are reported through events instead: each goes from "queued" straight to
    // "failed", so the page isn't left showing them as waiting.
    for (const char* id : {"modb", "modc"}) {
        const auto stages = progress_of((home.mods_dir() / (std::string(id) + ".zip")).string());
        EXPECT_EQ(stages, (std::vector<std::string>{"queued", "failed"})) << id;
    }
    EXPECT_EQ(fake.requests_to("/files/modb-1.1.0.zip"), 0);
    EXPECT_TRUE(fs::exists(home.mods_dir() / "moda.zip")) << "the old copy stays";
}

TEST_F(ModDbCommands, UpdatingADisabledZipKeepsItDisabledAndFilesTheOldCopy) {
    home.add_zip_mod("examplemod.zip", "examplemod", "1.0.0");
    // The game's settings name a disabled mod by id and version, so an entry for 1.0.0 wouldn't
    // cover 1.1.0. "other" stands for an entry the update has nothing to do with.
    home.write_client_settings(R"({"stringListSettings":{"disabledMods":["examplemod@1.0.0","other"]}})");
    serve_mod("examplemod", "1.1.0");
    auto state = make_state();
    ASSERT_TRUE(call_moddb(state, "list_mods").ok);
    const std::string key = (home.mods_dir() / "examplemod.zip").string();
    // The request leaves "version" out altogether, and the update still picks the served release,
    // as it does for a null.
    const Reply reply =
        call_moddb(state, "update_mods", {{"requests", Json::array({{{"key", key}}})}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    ASSERT_EQ(reply.value["outcomes"].size(), 1u);
    EXPECT_EQ(reply.value["outcomes"][0]["ok"], true) << reply.value["outcomes"].dump();
    EXPECT_EQ(reply.value["outcomes"][0]["toVersion"], "1.1.0");

    const Json settings = Json::parse(tovrin::testing::read_file(home.client_settings()));
    // The old entry is gone and the new one stands at the end, after "other". The arrays are
    // compared whole, so a leftover or a duplicate would fail as well.
    EXPECT_EQ(settings["stringListSettings"]["disabledMods"],
              Json::parse(R"(["other","examplemod@1.1.0"])"));
    // The replaced file is filed under the version it had, with the name it had in Mods, not the
    // name of the new release.
    EXPECT_TRUE(fs::is_regular_file(library() / "examplemod/1.0.0/examplemod.zip"));
    EXPECT_TRUE(fs::is_regular_file(home.mods_dir() / "examplemod-1.1.0.zip"));
    EXPECT_FALSE(fs::exists(home.mods_dir() / "examplemod.zip"));
}

TEST_F(ModDbCommands, UpdateRequestsThatNeedNoDownloadOrCannotBeDone) {
    write_text(home.mods_dir() / "loosemod.dll", "MZ");
    home.add_zip_mod("uptodate.zip", "uptodate", "1.1.0");
    home.add_zip_mod("examplemod.zip", "examplemod", "1.1.0");
    serve_mod("uptodate", "1.1.0", 2);
    serve_mod("examplemod", "1.1.0", 1);
    // Puts the older release into the library beforehand, so that the rollback has a copy to take
    // and needs no download.
    mods::testing::write_zip(library() / "examplemod/1.0.0/examplemod-1.0.0.zip",
                             {{"modinfo.json", manifest_of("examplemod", "1.0.0")}});
    auto state = make_state();
    ASSERT_TRUE(call_moddb(state, "list_mods").ok);
    const std::string dll = (home.mods_dir() / "loosemod.dll").string();
    const std::string gone = (home.mods_dir() / "gone.zip").string();
    const std::string current = (home.mods_dir() / "uptodate.zip").string();
    const std::string rolled = (home.mods_dir() / "examplemod.zip").string();
    // The outcomes come back in the order of the requests, which the indices 0 to 3 below rely on.
    const Json requests = {{{"key", dll}, {"version", nullptr}},
                           {{"key", gone}, {"version", nullptr}},
                           {{"key", current}, {"version", nullptr}},
                           {{"key", rolled}, {"version", "1.0.0"}}};
    const Reply reply = call_moddb(state, "update_mods", {{"requests", requests}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    const Json& outcomes = reply.value["outcomes"];
    ASSERT_EQ(outcomes.size(), 4u) << outcomes.dump();
    EXPECT_EQ(outcomes[0]["message"], "Loose .cs and .dll mods can't be updated automatically.");
    // Compared as text, so a member too many or too few fails too. With the file gone there is no
    // mod to describe: id and name are empty and both versions null.
    EXPECT_EQ(outcomes[1].dump(),
              Json({{"key", gone}, {"modId", ""}, {"name", ""}, {"ok", false},
                    {"fromVersion", nullptr}, {"toVersion", nullptr},
                    {"message", "That mod is no longer installed. The list will refresh."}})
                  .dump());
    // The one served release equals the installed 1.1.0, so there is nothing to update to.
    EXPECT_EQ(outcomes[2]["message"], "No matching release was found on the Mod DB.");
    EXPECT_EQ(outcomes[3]["ok"], true) << outcomes[3].dump();
    EXPECT_EQ(outcomes[3]["fromVersion"], "1.1.0");
    EXPECT_EQ(outcomes[3]["toVersion"], "1.0.0");
    // Requests that were refused don't make the run a cancelled one.
    EXPECT_EQ(reply.value["cancelled"], false);

    EXPECT_EQ(fake.requests_to("/api/mod/loosemod"), 0) << "refused before any traffic";
    EXPECT_EQ(fake.requests_to("/api/mod/examplemod"), 0) << "the rollback came from the library";
    // There is no "downloading" stage when the library supplies the file.
    EXPECT_EQ(progress_of(rolled), (std::vector<std::string>{"queued", "installing", "done"}));
    EXPECT_EQ(progress_of(gone), (std::vector<std::string>{"queued", "failed"}));
    EXPECT_TRUE(fs::is_regular_file(library() / "examplemod/1.1.0/examplemod.zip"))
        << "the replaced copy is filed under its version";

    // Counted just before the empty request, since the sink still holds the events of the four
    // above.
    const std::size_t events = sink->events().size();
    const Reply nothing = call_moddb(state, "update_mods", {{"requests", Json::array()}});
    ASSERT_TRUE(nothing.ok);
    EXPECT_EQ(nothing.value["outcomes"], Json::array());
    EXPECT_EQ(nothing.value["cancelled"], false);
    EXPECT_EQ(sink->events().size(), events) << "no requests, no events";
}

TEST_F(ModDbCommands, AHostileArchiveNeverReplacesAFolderMod) {
    const fs::path folder = home.mods_dir() / "examplemod";
    write_text(folder / "modinfo.json", manifest_of("examplemod", "1.0.0"));
    // The manifest is valid, so the archive gets past the check for one; the second entry is what
    // would climb out of the folder it is unpacked in.
    mods::testing::write_zip(fake.root() / "files/examplemod-1.1.0.zip",
                             {{"modinfo.json", manifest_of("examplemod", "1.1.0")},
                              {"../../escaped.txt", "out"}});
    serve_record("examplemod", 1, {{"1.1.0", "files/examplemod-1.1.0.zip", "examplemod.zip", {}}});
    auto state = make_state();
    ASSERT_TRUE(call_moddb(state, "list_mods").ok);
    const Reply reply = call_moddb(
        state, "update_mods", {{"requests", Json::array({{{"key", folder.string()}, {"version", nullptr}}})}});
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.value["outcomes"][0]["ok"], false);
    EXPECT_FALSE(fs::exists(home.data_dir() / "escaped.txt"));
    EXPECT_FALSE(fs::exists(home.mods_dir() / "escaped.txt"));
    // The old manifest is still in place, so the failed update has left the folder mod as it was.
    EXPECT_NE(tovrin::testing::read_file(folder / "modinfo.json").find("1.0.0"), std::string::npos);
}

TEST_F(ModDbCommands, NothingHappensWhileTheGameRuns) {
    serve_mod("examplemod", "1.1.0");
    // The check for a running game is passed in, so the test can report a process without starting
    // one.
    auto state = make_state([] { return std::optional<RunningGame>({"Vintagestory", 4242}); });
    const Reply install = call_moddb(state, "install_mod", {{"modId", "examplemod"}, {"version", nullptr}});
    EXPECT_EQ(error_message_of(install), "Vintage Story is running. Close the game first.");
    // No installed mod has the key "x", yet the message is about the game: that check comes before
    // the keys are looked up.
    const Reply update = call_moddb(state, "update_mods", {{"requests", Json::array({{{"key", "x"}}})}});
    EXPECT_EQ(error_message_of(update), "Vintage Story is running. Close the game first.");
    // The count takes in all paths, so neither call has asked the Mod DB for as much as a record.
    EXPECT_EQ(fake.requests_under("/"), 0);
    EXPECT_TRUE(sink->events().empty());
}

}  // namespace
}  // namespace tovrin::app::testing
