// `list_mods` through `tovrin-devtool call` as a real process, in a home of its own whose data
// folder lies where detection looks on Linux (~/.config/VintagestoryData): every mod with its
// state and problems, and the failure without a data folder. (One call per process starts with an
// empty cache, so the commands that take keys of a listing run in the same call as the listing.)
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "core/mods/zip_builder.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using mods::testing::write_zip;
using testing::TempDir;

// `err` is kept apart from `lines` so that a failed check can print it without disturbing the
// order of the JSON output.
struct Finished {
    int exit_code = -1;
    std::vector<Json> lines;  // every line of standard output, events first, the answer last
    std::string err;

    const Json& answer() const {
        // A reference is returned, so the empty case needs a value that outlives the call; it
        // reads as JSON null and equals no real answer.
        static const Json none;
        return lines.empty() ? none : lines.back();
    }
};

// `dependencies` is inserted as it stands and must be a complete JSON object, such as
// {"absent":"2.0.0"}; the default means none.
std::string manifest(const std::string& id, const std::string& version,
                     const std::string& dependencies = "{}") {
    return R"({"modid":")" + id + R"(","name":"Mod )" + id + R"(","version":")" + version +
           R"(","dependencies":)" + dependencies + "}";
}

class FakeHome {
public:
    // Creating Mods also creates the data folder above it, which is what detection looks for. The
    // members are initialised before this body runs, so `mods` is already set.
    FakeHome() { fs::create_directories(mods); }

    // Runs `tovrin-devtool call NAME ARGS` with only this home in its environment.
    Finished call(const std::string& name, const std::string& args = "{}") const {
        return call_all({name, args});
    }

    // Runs `tovrin-devtool call` with `words` (names and their JSON arguments) in one process.
    Finished call_all(std::vector<std::string> words) const {
        // The program and its "call" go in front; `words` is taken by value, so the caller's list
        // stays as it was.
        words.insert(words.begin(), {TOVRIN_DEVTOOL, "call"});
        const auto run = testing::run_program(
            words,
            std::vector<std::string>{"HOME=" + home.string(),
                                     "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                     "XDG_DATA_HOME=" + (home / ".local/share").string(),
                                     "PATH=/usr/bin:/bin", testing::devtool_game_folder(home)},
            root.path());
        Finished finished;
        finished.exit_code = run.exit_code;
        std::istringstream out(run.out);
        // Each line is parsed on its own with exceptions off; one that is no JSON stays in the
        // list as a discarded value.
        for (std::string line; std::getline(out, line);)
            finished.lines.push_back(Json::parse(line, nullptr, false));
        finished.err = run.err;
        return finished;
    }

    TempDir root;
    // The paths build on one another from `root` down and depend on this order of declaration.
    fs::path home = root.path();
    fs::path data = home / ".config/VintagestoryData";
    fs::path mods = data / "Mods";
};

// The listed mod with `file_name`; null when there is none.
Json listed(const Json& list, const std::string& file_name) {
    for (const Json& mod : list["mods"]) {
        if (mod["fileName"] == file_name) return mod;
    }
    // Becomes JSON null, so a check for a real value on the result cannot pass.
    return nullptr;
}

TEST(DevtoolModsCall, ListsEveryModWithItsStateAndProblems) {
    const FakeHome fake;
    write_zip(fake.mods / "good.zip",
              {{"modinfo.json", manifest("good", "1.0.0")}, {"modicon.png", "icon"}});
    // One dependency is missing and one is met, since good 1.0.0 satisfies the "1.0" asked for;
    // only "absent" may be reported below.
    write_zip(fake.mods / "needy.zip",
              {{"modinfo.json", manifest("needy", "1.0.0", R"({"absent":"2.0.0","good":"1.0"})")}});
    write_zip(fake.mods / "off.zip", {{"modinfo.json", manifest("off", "3.1.0")}});
    // A zip without a manifest is still listed, with its reason in "error", and so counts among
    // the 6 mods.
    write_zip(fake.mods / "broken.zip", {{"readme.txt", "no manifest"}});
    // The same id in two files. The second one gets the load error and points at the first,
    // although its version 1.0.1 is the higher one.
    write_zip(fake.mods / "dup1.zip", {{"modinfo.json", manifest("dup", "1.0.0")}});
    write_zip(fake.mods / "dup2.zip", {{"modinfo.json", manifest("dup", "1.0.1")}});
    fake.root.write(".config/VintagestoryData/clientsettings.json",
                    R"({"stringListSettings":{"disabledMods":["off@3.1.0"],"modPaths":[]}})");

    const Finished run = fake.call("list_mods");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Json& list = run.answer();
    EXPECT_EQ(list["dataDir"], fake.data.string());
    EXPECT_EQ(list["clientSettingsFound"], true);
    EXPECT_EQ(list["searchPaths"][0], fake.mods.string());
    // Later checks look mods up by file name, so this count is what shows that no extra mod is
    // listed and none is left out.
    ASSERT_EQ(list["mods"].size(), 6u) << list.dump();

    const Json good = listed(list, "good.zip");
    EXPECT_EQ(good["key"], (fake.mods / "good.zip").string());
    EXPECT_EQ(good["sourceKind"], "zip");
    EXPECT_EQ(good["isActive"], true);
    // The two fields are separate: "error" is filled for broken.zip, whose manifest cannot be
    // read, and "loadError" for needy.zip, which reads well but lacks a dependency.
    EXPECT_EQ(good["error"], nullptr);
    EXPECT_EQ(good["loadError"], nullptr);
    EXPECT_TRUE(good["iconKey"].is_string());

    const Json needy = listed(list, "needy.zip");
    EXPECT_EQ(needy["missingDependencies"],
              Json::parse(R"([{"modId":"absent","version":"2.0.0"}])"));
    EXPECT_EQ(needy["loadError"], "Unable to load mod. Requires dependency absent v2.0.0");

    EXPECT_EQ(listed(list, "off.zip")["isActive"], false);
    EXPECT_TRUE(listed(list, "broken.zip")["error"].is_string());
    const Json dup2 = listed(list, "dup2.zip");
    EXPECT_EQ(dup2["duplicates"], Json::array({(fake.mods / "dup1.zip").string()}));
    EXPECT_EQ(dup2["loadError"], "Unable to load mod. Check log files.");
    EXPECT_EQ(listed(list, "dup1.zip")["loadError"], nullptr);
}

TEST(DevtoolModsCall, ASwitchInTheSameCallActsOnTheListing) {
    const FakeHome fake;
    write_zip(fake.mods / "good.zip", {{"modinfo.json", manifest("good", "1.0.0")}});
    fake.root.write(".config/VintagestoryData/clientsettings.json",
                    R"({"stringListSettings":{"disabledMods":[],"modPaths":[]}})");
    const std::string key = (fake.mods / "good.zip").string();

    // The inner braces around `key` make "keys" an array with one path. The key is the full path
    // of the zip, as the listing gives it.
    const Finished run = fake.call_all(
        {"list_mods", "{}", "set_mods_active", Json{{"keys", {key}}, {"active", false}}.dump()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The switch answers with a whole listing again, so the new state can be read from it without
    // a second list_mods.
    EXPECT_EQ(listed(run.answer(), "good.zip")["isActive"], false) << run.answer().dump();
    std::ifstream settings(fake.data / "clientsettings.json");
    const Json written = Json::parse(settings);
    // The file on disk is checked too. Its entry combines the id and version of the manifest, not
    // the file name.
    EXPECT_EQ(written["stringListSettings"]["disabledMods"], Json::array({"good@1.0.0"}));
}

TEST(DevtoolModsCall, WithoutADataFolderTheListingFails) {
    const FakeHome fake;
    // The constructor has just made this folder; it is taken away again before the process starts,
    // so detection finds none.
    fs::remove_all(fake.data);
    const Finished run = fake.call("list_mods");
    EXPECT_EQ(run.exit_code, 1) << run.err;
    // The failure is an ordinary JSON answer on standard output, next to exit status 1.
    EXPECT_EQ(run.answer(),
              Json::parse(R"({"message":"Data folder not found. Set it in Settings."})"));
}

}  // namespace
}  // namespace tovrin
