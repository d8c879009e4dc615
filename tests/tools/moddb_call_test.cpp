// The Mod DB browser commands through `tovrin-devtool call` as real processes with
// TOVRIN_MODDB_BASE at a loopback fake Mod DB of six mods: search, the catalogue cache shared by
// processes, a reply without its list, facets, and offline mode.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "tools/devtool/fakes/fake_moddb.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The entries differ on purpose: one download count is a string, "QoL" and "qol" differ in case,
// and one tag is empty. The tests below count on these details.
const char* six_mods = R"({"statuscode":"200","mods":[
  {"modid":1,"name":"Tidy Storage","downloads":"900","modidstrs":["tidystorage"],"tags":["QoL","Storage"]},
  {"modid":2,"name":"Restorative","downloads":5000,"modidstrs":["restorative"],"tags":["qol"]},
  {"modid":3,"name":"Wolf Pack","downloads":10,"modidstrs":["wolfpack"],"tags":[""]},
  {"modid":4,"name":"Map Layers","downloads":70,"modidstrs":["maplayers"],"tags":["Cosmetic"]},
  {"modid":5,"name":"Forge Hammer","downloads":3,"modidstrs":["forgehammer"],"tags":["Crafting"]},
  {"modid":6,"name":"Lantern","downloads":1,"modidstrs":["lantern"],"tags":["Lighting"]}]})";

// Each test gets a fresh fake server and an empty home. Every call() starts a new process, so what
// one call passes to the next can only travel through files in `home`.
class ModDbCall : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fake.start());
        fake.write("api/mods.json", six_mods);
        // Listed oldest first and with a release candidate, so the facets test can tell sorting
        // and filtering from plain copying.
        fake.write("api/gameversions.json", R"({"statuscode":"200","gameversions":[
            {"tagid":-281474976710651,"name":"1.9.5"},{"tagid":-281474976710500,"name":"1.20.12"},
            {"tagid":-281474976710401,"name":"1.21.0-rc.1"},{"tagid":-281474976710400,"name":"1.21.0"}]})");
    }

    // The answer line of one call; a failing command exits with 1 and answers its AppError.
    Json call(const std::string& name, const std::string& args = "{}") const {
        const auto run = testing::run_program(
            {TOVRIN_DEVTOOL, "call", name, args},
            std::vector<std::string>{"HOME=" + home.path().string(),
                                     "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                     "XDG_DATA_HOME=" + (home / ".local/share").string(),
                                     "TOVRIN_MODDB_BASE=" + fake.base(), "PATH=/usr/bin:/bin"},
            scratch.path());
        // Exit code 1 is accepted because a failing command still prints an answer for the test to
        // inspect.
        EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 1) << run.err;
        std::istringstream out(run.out);
        Json last;
        // Later lines overwrite earlier ones, so the last line is the answer. A line that is not
        // JSON becomes a discarded value instead of throwing; no output leaves null.
        for (std::string line; std::getline(out, line);) last = Json::parse(line, nullptr, false);
        return last;
    }

    // Must match the XDG_DATA_HOME that call() passes, or the tests would look in the wrong
    // folder.
    fs::path cache_folder() const {
        return home / ".local/share/tovrin/Temp Cache/tovrin3 Mod Database";
    }

    // Declared before `fake`, which takes root.path() as it is built; the folders are likewise
    // destroyed after the server.
    testing::TempDir root, home, scratch;
    fakes::FakeModDb fake{root.path()};
};

TEST_F(ModDbCall, BrowseSearchesAndCachesTheCatalogueForTheNextProcess) {
    // "stor" is found inside both "Tidy Storage" and "Restorative". The first is listed ahead
    // although it has fewer downloads, 900 against 5000.
    const Json page = call("browse_mods", R"({"query":{"text":"stor"},"refresh":false})");
    ASSERT_EQ(page["total"], 2) << page.dump();
    EXPECT_EQ(page["items"][0]["name"], "Tidy Storage");
    EXPECT_EQ(page["items"][1]["name"], "Restorative");
    EXPECT_EQ(page["suggestBasis"], nullptr);
    EXPECT_EQ(fake.requests_to("/api/mods"), 1);
    const auto file = testing::read_file(cache_folder() / "catalogue.json");
    // Only the start is compared, since the time that follows differs on each run.
    EXPECT_EQ(file.rfind("{\"fetchedMs\":", 0), 0u) << file.substr(0, 40);

    EXPECT_EQ(call("browse_mods", R"({"query":{},"refresh":false})")["total"], 6);
    EXPECT_EQ(fake.requests_to("/api/mods"), 1) << "a new process reads the cache file";

    // A reply without its list keeps the cached six mods.
    fake.write("api/mods.json", R"({"statuscode":200})");
    // The refresh forces a second request, as the count below confirms, so the six mods come from
    // the cache despite a newer reply.
    const Json kept = call("browse_mods", R"({"query":{},"refresh":true})");
    EXPECT_EQ(kept["total"], 6) << kept.dump();
    EXPECT_EQ(fake.requests_to("/api/mods"), 2);

    const Json bad = call("browse_mods", R"({"query":{"sort":"nonsense"},"refresh":false})");
    // This error is a bare JSON string, unlike the offline error further down, which is an object
    // with a message.
    ASSERT_TRUE(bad.is_string()) << bad.dump();
    EXPECT_NE(bad.get<std::string>().find("unknown variant `nonsense`"), std::string::npos);
}

TEST_F(ModDbCall, FacetsListTagsAndStableGameVersions) {
    const Json facets = call("browse_facets");
    ASSERT_TRUE(facets.contains("tags")) << facets.dump();
    // Mods 1 and 2 carry "QoL" and "qol": they count as one tag, shown in the spelling met first.
    EXPECT_EQ(facets["tags"][0], Json::parse(R"({"name":"QoL","count":2})"));
    // The release candidate is left out, and 1.20.12 comes before 1.9.5, so the parts are compared
    // as numbers; as text, 1.9.5 would lead.
    EXPECT_EQ(facets["gameVersions"], Json::parse(R"(["1.21.0","1.20.12","1.9.5"])"));
    for (const auto& tag : facets["tags"]) EXPECT_NE(tag["name"], "");

    // With the cached copy gone the next call has to ask the server, which now answers 500. The
    // result is an empty version list, not a failed command.
    fs::remove(cache_folder() / "gameversions.json");
    fake.write("behaviours.json", R"({"/api/gameversions": {"status": 500, "body": "down"}})");
    EXPECT_EQ(call("browse_facets")["gameVersions"], Json::array());
}

TEST_F(ModDbCall, OfflineWithoutACacheSaysSo) {
    const auto settings = home / ".local/share/tovrin/tovrin3-settings.json";
    fs::create_directories(settings.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // child reads it.
    std::ofstream(settings) << R"({"offlineMode":true})";
    const Json answer = call("browse_mods", R"({"query":{},"refresh":false})");
    EXPECT_EQ(answer["message"], "Offline mode is on. Turn it off to talk to the Mod DB.")
        << answer.dump();
    // Shows that the refusal came before any request for the catalogue was sent.
    EXPECT_EQ(fake.requests_to("/api/mods"), 0);
}

}  // namespace
}  // namespace tovrin
