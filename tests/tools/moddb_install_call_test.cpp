// Installing, updating, checking and fixing mods through `tovrin-devtool call` as real processes,
// several commands in one process (so list_mods fills the mods cache first), with
// TOVRIN_MODDB_BASE at a loopback fake Mod DB whose releases are zips made here with libzip, and
// a data folder where detection finds it (~/.config/VintagestoryData).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "core/mods/zip_builder.h"
#include "core/platform/fake_game_process.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "tools/devtool/fakes/fake_moddb.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The text is pasted together without escaping, so `id` and `version` must be plain characters and
// `dependencies` must already be a JSON object: manifest("liba", "1.0.0", R"({"libb":""})") gives
// "Mod liba" one dependency whose version is empty.
std::string manifest(const std::string& id, const std::string& version,
                     const std::string& dependencies = "{}") {
    return R"({"type":"code","modid":")" + id + R"(","name":"Mod )" + id + R"(","version":")" +
           version + R"(","dependencies":)" + dependencies + "}";
}

// `root` is the folder the fake serves from, `home` the process's home, and `scratch` both its
// working folder and its game folder. gtest builds a new fixture for each test, so no folder or
// request count carries over.
class ModDbInstallCall : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake must be up before call() puts fake.base() into the environment. A failed ASSERT
        // in SetUp makes gtest skip the test body.
        ASSERT_TRUE(fake.start());
        // The parents are created too, so data_dir() exists for the tests that write
        // clientsettings.json straight into it.
        fs::create_directories(mods_dir());
    }

    // Every line of one run (events, then the answer) and its exit status.
    struct Run {
        int exit_code = -1;
        std::vector<Json> lines;
        // Needs at least one line, which call() guarantees. The reference points into this Run, so
        // the Run must outlive it.
        const Json& answer() const { return lines.back(); }
        // "stage" or "stage percent" of the update-progress events under `key`.
        std::vector<std::string> progress(const std::string& key) const {
            std::vector<std::string> stages;
            for (const auto& line : lines) {
                // The check for "event" has to come first: on a const Json, operator[] may not be
                // used with a key that is absent. An answer line, or a line that was no JSON, is
                // passed over here.
                if (!line.contains("event") || line["event"] != "update-progress" ||
                    line["payload"]["key"] != key)
                    continue;
                std::string stage = line["payload"]["stage"];
                // Only a numeric percent is added, so "downloading" with 0 becomes "downloading
                // 0", while a stage without a number stays a bare "installing".
                if (line["payload"]["percent"].is_number())
                    stage += " " + std::to_string(line["payload"]["percent"].get<int>());
                stages.push_back(stage);
            }
            return stages;
        }
    };

    // A command without arguments may be followed directly by the next name, as in {"list_mods",
    // "moddb_status", "{...}"}.
    Run call(const std::vector<std::string>& names_and_args) const {
        std::vector<std::string> args = {TOVRIN_DEVTOOL, "call"};
        args.insert(args.end(), names_and_args.begin(), names_and_args.end());
        // The config and data folders are set next to HOME so that both land below the temporary
        // home, where data_dir() and temp_cache() look for the results.
        const auto run = testing::run_program(
            args,
            std::vector<std::string>{"HOME=" + home.path().string(),
                                     "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                     "XDG_DATA_HOME=" + (home / ".local/share").string(),
                                     "TOVRIN_MODDB_BASE=" + fake.base(), "PATH=/usr/bin:/bin",
                                     testing::devtool_game_folder(scratch.path())},
            scratch.path());
        Run result{run.exit_code, {}};
        std::istringstream out(run.out);
        // Parsing with exceptions off turns a line that is no JSON into a discarded value, so it
        // keeps its place among the lines instead of ending the test.
        for (std::string line; std::getline(out, line);)
            result.lines.push_back(Json::parse(line, nullptr, false));
        EXPECT_FALSE(result.lines.empty()) << run.err;
        // EXPECT does not stop the test, so a null line is put in to keep answer() valid when the
        // process printed nothing.
        if (result.lines.empty()) result.lines.push_back(Json());
        return result;
    }

    // These three paths repeat what the process derives from the variables set in call(); a change
    // to one side needs the same change on the other.
    fs::path data_dir() const { return home / ".config/VintagestoryData"; }
    fs::path mods_dir() const { return data_dir() / "Mods"; }
    fs::path temp_cache() const { return home / ".local/share/tovrin/Temp Cache"; }

    void add_zip_mod(const std::string& file, const std::string& id, const std::string& version) {
        mods::testing::write_zip(mods_dir() / file, {{"modinfo.json", manifest(id, version)}});
    }

    // A mod on the fake with one release, its zip served from the fake's own files.
    void serve_mod(const std::string& id, const std::string& version, int numeric,
                   const std::string& dependencies = "{}") {
        // No leading slash here, because joining an absolute path to fake.root() would drop the
        // root. The record below adds it back: the file files/examplemod-1.1.0.zip is linked as
        // /files/examplemod-1.1.0.zip.
        const std::string file = "files/" + id + "-" + version + ".zip";
        // The manifest lies in a subfolder and is spelled with capitals, unlike in the flat zips
        // of add_zip_mod, so installs meet this layout as well.
        mods::testing::write_zip(fake.root() / file,
                                 {{"Sub/ModInfo.JSON", manifest(id, version, dependencies)}});
        // Braced pairs that start with a string become JSON objects in nlohmann/json; lists are
        // marked with Json::array so that they stay arrays.
        fake.write("api/mod/" + id + ".json",
                   Json({{"statuscode", "200"},
                         {"mod",
                          {{"modid", numeric},
                           {"name", "Mod " + id},
                           {"releases", Json::array({{{"mainfile", "/" + file},
                                                      {"filename", id + "-" + version + ".zip"},
                                                      {"modversion", version},
                                                      {"tags", Json::array()}}})}}}})
                       .dump());
    }

    testing::TempDir root, home, scratch;
    // Must stay below `root`: members are built in the order of declaration and destroyed in
    // reverse, so the fake gets a finished path and is gone before its folder object.
    fakes::FakeModDb fake{root.path()};
};

TEST_F(ModDbInstallCall, InstallModReportsProgressAndFilesTheReleaseInTheLibrary) {
    serve_mod("examplemod", "1.1.0", 1);
    const Run run = call({"install_mod", R"({"modId":"examplemod","version":null})"});
    ASSERT_EQ(run.exit_code, 0) << run.answer().dump();
    const auto stages = run.progress("install:examplemod");
    // Guards the indexes counted from the end, which would wrap around on a shorter list. The
    // percentages between the first and the last vary, so only the first stage and the last three
    // are pinned.
    ASSERT_GE(stages.size(), 4u);
    EXPECT_EQ(stages.front(), "downloading 0");
    EXPECT_EQ(stages[stages.size() - 3], "downloading 100");
    EXPECT_EQ(stages[stages.size() - 2], "installing");
    EXPECT_EQ(stages.back(), "done");
    EXPECT_TRUE(fs::is_regular_file(mods_dir() / "examplemod-1.1.0.zip"));
    EXPECT_TRUE(
        fs::is_regular_file(temp_cache() / "Cached Mods/examplemod/1.1.0/examplemod-1.1.0.zip"));
    // fs::is_empty throws when the folder is missing, so this asks for a download folder that
    // exists and has nothing left in it.
    EXPECT_TRUE(fs::is_empty(temp_cache() / "tovrin3 Downloads"));
}

// The generated catalogue links its releases as the real Mod DB does ("?dl=" and a file name
// with a blank); each of them installs.
TEST_F(ModDbInstallCall, AModOfTheGeneratedCatalogueInstalls) {
    fakes::generate_catalogue(fake.root(), 4, fake.base());
    std::ifstream in(fake.root() / "api/mods.json");
    const Json catalogue = Json::parse(in);
    // Both indexes must stay below the 4 mods generated above.
    for (const std::size_t i : {0u, 3u}) {  // a tagged release, and one the Mod DB marks 0.0.0
        const std::string id = catalogue["mods"][i]["modidstrs"][0];
        const Run run = call({"install_mod", Json({{"modId", id}, {"version", nullptr}}).dump()});
        ASSERT_EQ(run.exit_code, 0) << run.answer().dump();
        EXPECT_TRUE(fs::is_regular_file(mods_dir() / (id + "_1.0.0.zip"))) << id;
        EXPECT_EQ(run.progress("install:" + id).back(), "done");
    }
}

TEST_F(ModDbInstallCall, StatusAfterListingOffersUpdatesAndSortsTheRest) {
    add_zip_mod("examplemod.zip", "examplemod", "1.0.0");
    add_zip_mod("notfound.zip", "notfound", "1.0.0");
    add_zip_mod("busy.zip", "busy", "1.0.0");
    serve_mod("examplemod", "1.1.0", 1);
    // The fake answers 503 for this one mod. Such a failure says nothing about whether the mod
    // exists, so it must end up in "unchecked" and not in "notOnModDb".
    fake.write("behaviours.json", R"({"/api/mod/busy": {"status": 503, "body": "later"}})");
    const Run run = call({"list_mods", "moddb_status", R"({"mode":"refresh"})"});
    ASSERT_EQ(run.exit_code, 0) << run.answer().dump();
    const Json& status = run.answer();
    ASSERT_EQ(status["entries"].size(), 1u) << status.dump();
    EXPECT_EQ(status["entries"][0]["summary"]["update"]["message"], "Update available: 1.1.0");
    EXPECT_EQ(status["notOnModDb"], Json::array({(mods_dir() / "notfound.zip").string()}));
    EXPECT_EQ(status["unchecked"], Json::array({(mods_dir() / "busy.zip").string()}));
    // The failed lookup is told in the answer while the exit status stays 0, so one busy mod does
    // not cost the others their result.
    EXPECT_TRUE(status["error"].is_string());
}

TEST_F(ModDbInstallCall, UpdatingADisabledModNamesItsNewVersionInClientSettings) {
    add_zip_mod("examplemod.zip", "examplemod", "1.0.0");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the process reads it. An entry has the form id@version; left at 1.0.0 it would no longer
    // name the updated mod.
    std::ofstream(data_dir() / "clientsettings.json")
        << R"({"stringListSettings":{"disabledMods":["examplemod@1.0.0"]}})";
    serve_mod("examplemod", "1.1.0", 1);
    const std::string key = (mods_dir() / "examplemod.zip").string();
    const Run run =
        call({"list_mods", "update_mods",
              Json({{"requests", Json::array({{{"key", key}, {"version", nullptr}}})}}).dump()});
    ASSERT_EQ(run.exit_code, 0) << run.answer().dump();
    EXPECT_EQ(run.answer()["outcomes"][0]["ok"], true) << run.answer()["outcomes"].dump();
    std::ifstream in(data_dir() / "clientsettings.json");
    const Json settings = Json::parse(in);
    EXPECT_EQ(settings["stringListSettings"]["disabledMods"], Json::array({"examplemod@1.1.0"}));
    // The replaced zip is kept in the library under its old version and its own file name.
    EXPECT_TRUE(fs::is_regular_file(temp_cache() / "Cached Mods/examplemod/1.0.0/examplemod.zip"));
}

TEST_F(ModDbInstallCall, ALowerLimitTrimsTheLibraryAndClearingEmptiesIt) {
    for (int i = 0; i < 3; ++i) {
        const fs::path file =
            temp_cache() / "Cached Mods" / ("mod" + std::to_string(i)) / "1.0" / "m.zip";
        fs::create_directories(file.parent_path());
        // Three files of 700000 bytes make 2100000. The limit of 1 MB is 1048576 bytes and two
        // files already take 1400000, so just one can remain.
        std::ofstream(file, std::ios::binary) << std::string(700000, 'x');
    }
    const Run run = call({"update_preferences", R"({"patch":{"modCacheLimitMb":1}})",
                          "mod_cache_stats", "clear_mod_cache"});
    ASSERT_EQ(run.exit_code, 0) << run.answer().dump();
    // The three commands leave one answer each, in order, so the statistics stand just before the
    // last line.
    const Json& stats = run.lines[run.lines.size() - 2];
    EXPECT_LE(stats["bytes"].get<double>(), 1048576.0) << stats.dump();
    EXPECT_GT(stats["bytes"].get<double>(), 0.0);
    // The text is compared because a numeric comparison would also accept the integer 0; the value
    // has to stay a floating-point number.
    EXPECT_EQ(run.answer()["bytes"].dump(), "0.0");
}

TEST_F(ModDbInstallCall, FixDependenciesInstallsAChainOfLibraries) {
    fs::create_directories(mods_dir() / "mymod");
    std::ofstream(mods_dir() / "mymod/modinfo.json")
        << manifest("mymod", "1.0.0", R"({"liba":"1.0.0"})");
    // mymod names only liba, and libb appears in liba's manifest alone, so the second install
    // happens only if the dependencies of a fetched library are followed too.
    serve_mod("liba", "1.0.0", 2, R"({"libb":""})");
    serve_mod("libb", "1.0.0", 3);
    const std::string key = (mods_dir() / "mymod").string();
    const Run run = call({"list_mods", "fix_dependencies", Json({{"key", key}}).dump()});
    ASSERT_EQ(run.exit_code, 0) << run.answer().dump();
    EXPECT_EQ(run.answer()["done"],
              Json::parse(R"(["Installed liba 1.0.0","Installed libb 1.0.0"])"));
    EXPECT_EQ(run.progress(key).back(), "done");
}

TEST_F(ModDbInstallCall, NothingIsFetchedWhileTheGameRuns) {
    serve_mod("examplemod", "1.1.0", 1);
    // The process runs from the same folder that call() passes as the game folder, which is what
    // makes it count as the running game.
    testing::FakeGameProcess game(scratch.path(), "Vintagestory");
    ASSERT_TRUE(game.running());
    const Run run = call({"install_mod", R"({"modId":"examplemod","version":null})"});
    game.stop();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.answer()["message"], "Vintage Story is running. Close the game first.");
    // "/" covers each path of the fake, so the refusal has to come before even the mod's record is
    // asked for.
    EXPECT_EQ(fake.requests_under("/"), 0);
}

TEST_F(ModDbInstallCall, AGameStartedOutsideTheRunsGameFolderDoesNotRefuse) {
    serve_mod("examplemod", "1.1.0", 1);
    testing::TempDir elsewhere;
    // It has the same process name as in the test above but another folder, so the name alone must
    // not refuse the install.
    testing::FakeGameProcess game(elsewhere.path(), "Vintagestory");
    ASSERT_TRUE(game.running());
    const Run run = call({"install_mod", R"({"modId":"examplemod","version":null})"});
    game.stop();
    EXPECT_EQ(run.exit_code, 0) << run.answer().dump();
    EXPECT_TRUE(fs::is_regular_file(mods_dir() / "examplemod-1.1.0.zip"));
}

}  // namespace
}  // namespace tovrin
