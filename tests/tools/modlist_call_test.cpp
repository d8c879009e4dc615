// The modlist commands through `tovrin-devtool call` as real processes over a home of their own:
// saving the listed mods, listing the stored lists in their order, previewing and applying
// another list with its progress lines, an install from a fake Mod DB and its backup, exporting
// a PDF whose text names the mods and importing it back, and deleting a list into the home's
// trash.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "core/mods/zip_builder.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "tools/devtool/fakes/fake_moddb.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using mods::testing::write_zip;

// The display name differs from the id, so the tests can tell which one a text uses: the progress
// label says "Mod beta" for the id beta.
std::string manifest(const std::string& id, const std::string& version) {
    return R"({"modid":")" + id + R"(","name":"Mod )" + id + R"(","version":")" + version + "\"}";
}

class ModlistCall : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(mods);
        write_zip(mods / "alpha.zip", {{"modinfo.json", manifest("alpha", "1.0.0")}});
        write_zip(mods / "beta.zip", {{"modinfo.json", manifest("beta", "2.0.0")}});
        // Nothing is disabled, so alpha and beta both start as active mods. The path is relative
        // to `root`, which is also the home.
        root.write(".config/VintagestoryData/clientsettings.json",
                   R"({"stringListSettings":{"disabledMods":[],"modPaths":[]}})");
    }

    // The lines of one process running `words` (names and their JSON arguments) in order.
    std::vector<Json> call_all(std::vector<std::string> words,
                               const std::string& moddb_base = "") const {
        words.insert(words.begin(), {TOVRIN_DEVTOOL, "call"});
        // GIO_USE_VFS=local keeps GIO to its built-in local file access, and TZ=UTC gives the
        // process the same time zone on each machine.
        const auto run = testing::run_program(
            words,
            std::vector<std::string>{
                "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                "XDG_DATA_HOME=" + (home / ".local/share").string(), "GIO_USE_VFS=local", "TZ=UTC",
                "PATH=/usr/bin:/bin", "TOVRIN_MODDB_BASE=" + moddb_base,
                testing::devtool_game_folder(home)},
            root.path());
        // The exit status is checked here for all callers, so a command that is meant to fail
        // cannot go through this helper. The check is not fatal; the lines are still returned.
        EXPECT_EQ(run.exit_code, 0) << run.err << run.out;
        std::vector<Json> lines;
        std::istringstream out(run.out);
        // A line that is no JSON becomes a discarded value rather than an exception, so the counts
        // the tests check still include it.
        for (std::string line; std::getline(out, line);)
            lines.push_back(Json::parse(line, nullptr, false));
        return lines;
    }

    // Each path below is built from the member before it, so the order of these declarations
    // matters.
    testing::TempDir root;
    fs::path home = root.path();
    fs::path data = home / ".config/VintagestoryData";
    fs::path mods = data / "Mods";
    fs::path manager = home / ".local/share/tovrin";
};

TEST_F(ModlistCall, SavedListsAreListedAndAnotherListIsAppliedStepByStep) {
    const auto saved = call_all({"list_mods", "{}", "save_modlist",
                                 R"({"request":{"name":"Both","configs":[],"overwrite":false}})"});
    ASSERT_EQ(saved.size(), 2u);
    // The id is the path relative to the manager folder, with the extension, which is why it can
    // be joined to `manager` to find the file.
    EXPECT_EQ(saved[1]["saved"]["id"], "Modlists/Both.json");
    EXPECT_TRUE(fs::is_regular_file(manager / "Modlists/Both.json"));
    // Chosen so that applying it needs one action of each sort: beta is not in it and is put away,
    // delta is not installed and is downloaded, and alpha is installed but has to be switched off.
    root.write(".local/share/tovrin/Backups/Only alpha.json",
               R"({"name":"Only alpha","mods":[{"modId":"alpha","version":"1.0.0","isActive":false},
                                        {"modId":"delta","version":"1.0.0","isActive":true}]})");
    // A group names its members by bare file name, "Both.json", not by the id with its folder.
    root.write(
        ".local/share/tovrin/Modlists/G.tovringroup",
        R"({"schemaVersion":1,"name":"G","members":["Both.json"],"conflictResolutions":{}})");

    const auto listed = call_all({"list_modlists", "{}"});
    ASSERT_EQ(listed.size(), 1u);
    const Json& summaries = listed[0];
    ASSERT_EQ(summaries.size(), 3u) << summaries.dump();
    EXPECT_EQ(summaries[0]["kind"], "group");
    EXPECT_EQ(summaries[1]["id"], "Modlists/Both.json");
    // The list was saved from the present state, so it matches what is installed and needs no
    // download.
    EXPECT_EQ(summaries[1]["active"], true);
    EXPECT_EQ(summaries[1]["downloadsNeeded"], 0);
    EXPECT_EQ(summaries[2]["kind"], "backup");
    EXPECT_EQ(summaries[2]["active"], false);

    // delta comes from a fake Mod DB of its own process.
    testing::TempDir served;
    // Declared after the folder it serves, so it is destroyed first.
    fakes::FakeModDb fake{served.path()};
    ASSERT_TRUE(fake.start());
    write_zip(served.path() / "files/delta-1.0.0.zip",
              {{"modinfo.json", manifest("delta", "1.0.0")}});
    fake.write("api/mod/delta.json", R"({"statuscode":"200","mod":{"modid":4,"name":"Delta Mod",
        "releases":[{"mainfile":"/files/delta-1.0.0.zip","filename":"delta-1.0.0.zip",
                     "modversion":"1.0.0","tags":[]}]}})");

    // The closing brace is left out on purpose: each command below adds its own end, "}" for the
    // preview and the importConfigs member for applying.
    const std::string source = R"({"source":{"id":"Backups/Only alpha.json"},"mode":"replace")";
    const auto applied = call_all({"preview_modlist", source + "}", "apply_modlist",
                                   source + R"(,"importConfigs":true})", "list_modlists", "{}"},
                                  fake.base());
    // Guards the fixed index 0 and back(). The lines are the preview, then the events and the
    // report of applying, then the new listing.
    ASSERT_GE(applied.size(), 5u);
    EXPECT_EQ(applied[0]["plan"]["remove"].size(), 1u);
    EXPECT_EQ(applied[0]["toDownload"], 1);
    std::vector<std::string> steps;
    std::vector<std::string> downloads;
    Json report;
    // Starts after the preview and stops before the listing, so the one line without an "event" in
    // between is the report.
    for (std::size_t i = 1; i + 1 < applied.size(); ++i) {
        const Json& line = applied[i];
        if (!line.contains("event")) {
            report = line;
        } else if (line["event"] == "modlist-progress") {
            steps.push_back(std::to_string(line["payload"]["step"].get<int>()) + "/" +
                            std::to_string(line["payload"]["total"].get<int>()) + " " +
                            line["payload"]["label"].get<std::string>());
        } else {
            ASSERT_EQ(line["event"], "update-progress");
            EXPECT_EQ(line["payload"]["key"], "modlist:delta");
            // Downloading reports its stage repeatedly with a changing percentage; repeats in a
            // row are folded, so downloading, downloading, installing, done is kept as three
            // entries.
            if (downloads.empty() || downloads.back() != line["payload"]["stage"])
                downloads.push_back(line["payload"]["stage"]);
        }
    }
    // The last step is counted and reported although the list carries no config files, so the
    // total is 4.
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "1/4 Putting away Mod beta", "2/4 Downloading delta 1.0.0",
                         "3/4 Switching mods on and off", "4/4 Writing config files"}));
    EXPECT_EQ(downloads, (std::vector<std::string>{"downloading", "installing", "done"}));
    // One request in all: the preview in the same process counts delta as a download but must not
    // fetch its zip.
    EXPECT_EQ(fake.requests_to("/files/delta-1.0.0.zip"), 1);
    EXPECT_TRUE(fs::is_regular_file(mods / "delta-1.0.0.zip"));
    EXPECT_EQ(report["installed"], 1);
    EXPECT_EQ(report["removed"], 1);
    EXPECT_EQ(report["toLibrary"], 1);
    EXPECT_EQ(report["toggled"], 1);
    // Only the end of the name is compared, because the part in front is not fixed. The backup
    // holds the 2 mods from before the change, alpha and beta.
    EXPECT_TRUE(report["backupId"].get<std::string>().ends_with(" -- ModlistLoaded (2 mods).json"))
        << report.dump();
    EXPECT_TRUE(fs::is_regular_file(manager / report["backupId"].get<std::string>()));
    const Json settings = Json::parse(testing::read_file(data / "clientsettings.json"));
    EXPECT_EQ(settings["stringListSettings"]["disabledMods"], Json({"alpha@1.0.0"}));
    const Json& after = applied.back();
    // The three lists from before and the new backup. "Both" is no longer active because beta is
    // gone and alpha is off, while the list just applied is.
    ASSERT_EQ(after.size(), 4u) << after.dump();
    EXPECT_EQ(after[1]["active"], false);
    EXPECT_EQ(after[2]["id"], report["backupId"]) << "the newest backup first";
    EXPECT_EQ(after[3]["id"], "Backups/Only alpha.json");
    EXPECT_EQ(after[3]["active"], true);
}

TEST_F(ModlistCall, APdfExportNamesTheModsAndImportsBackAndDeletingUsesTheTrash) {
    call_all({"list_mods", "{}", "save_modlist",
              R"({"request":{"name":"Both","configs":[],"overwrite":false}})"});
    for (const char* id : {"alpha", "beta"}) {
        // This test runs no fake, so the names have to come from these cached records. They read
        // "The alpha mod" where the manifest says "Mod alpha", so the text of the PDF shows which
        // source was used.
        root.write(
            std::string(".local/share/tovrin/Temp Cache/tovrin3 Mod Database/mods/") + id + ".json",
            std::string(R"({"fetchedMs":1,"data":{"modid":1,"name":"The )") + id +
                R"( mod","urlalias":")" + id + R"("}})");
    }
    const auto pdf = root / "both.pdf";
    call_all(
        {"export_modlist",
         Json{{"id", "Modlists/Both.json"}, {"path", pdf.string()}, {"format", "pdf"}}.dump()});
    // "-" makes pdftotext write to standard output. The tool is called by its full path, so it has
    // to be installed there for this test to pass.
    const auto text = testing::run_program({"/usr/bin/pdftotext", pdf.string(), "-"}, std::nullopt,
                                           root.path(), root.path());
    ASSERT_EQ(text.exit_code, 0) << text.err;
    EXPECT_NE(text.out.find("The alpha mod"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("The beta mod"), std::string::npos) << text.out;

    // The saved list still exists under the same name, so "overwrite" has to be true for the
    // import to end up at the same id.
    const auto imported =
        call_all({"import_modlist", Json{{"path", pdf.string()}, {"overwrite", true}}.dump()});
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(imported[0]["id"], "Modlists/Both.json");
    // With ordered_json the order of the keys counts in a comparison as well, so it must match the
    // expected text.
    EXPECT_EQ(imported[0]["mods"],
              Json::parse(R"([{"modId":"alpha","version":"1.0.0","isActive":true},
                              {"modId":"beta","version":"2.0.0","isActive":true}])"));

    const auto deleted = call_all({"delete_modlists", R"({"ids":["Modlists/Both.json"]})"});
    EXPECT_EQ(deleted[0], Json::array());
    EXPECT_FALSE(fs::exists(manager / "Modlists/Both.json"));
    // The trash lies below XDG_DATA_HOME, which call_all() sets, so the file moves within the
    // temporary home and not into the real user's trash.
    EXPECT_TRUE(fs::exists(home / ".local/share/Trash/files/Both.json"));
}

TEST_F(ModlistCall, TheBuilderAsksTheModDbOnceAndTheCardsReadWhatItCached) {
    testing::TempDir served;
    fakes::FakeModDb fake{served.path()};
    ASSERT_TRUE(fake.start());
    // Two releases with the newer one first. The commands below are given no version and must
    // settle on 2.0.0.
    fake.write("api/mod/alpha.json", R"({"statuscode":"200","mod":{"modid":1,"name":"Alpha Mod",
        "urlalias":"alpha","releases":[
          {"mainfile":"https://example.org/a2.zip","modversion":"2.0.0","tags":["1.21.0"]},
          {"mainfile":"https://example.org/a1.zip","modversion":"1.0.0","tags":["1.20.0"]}]}})");

    // Three of the four ids are the same mod: case and surrounding blanks do not count when ids
    // are matched. "nothere" has no record on the fake.
    const auto built =
        call_all({"builder_versions", R"({"modIds":["ALPHA","nothere","alpha"," alpha "]})",
                  "save_built_modlist",
                  R"({"request":{"name":"Built","mods":[{"modId":"alpha"},{"modId":"nothere"}]}})"},
                 fake.base());
    ASSERT_EQ(built.size(), 2u);
    // One entry for each id sent, in the same order and with its spelling kept, blanks included.
    // An unknown mod gives a null version and is not compatible, but it does not fail the command.
    EXPECT_EQ(built[0], Json::parse(R"([{"modId":"ALPHA","version":"2.0.0","compatible":true},
                                        {"modId":"nothere","version":null,"compatible":false},
                                        {"modId":"alpha","version":"2.0.0","compatible":true},
                                        {"modId":" alpha ","version":"2.0.0","compatible":true}])"));
    EXPECT_EQ(fake.requests_to("/api/mod/ALPHA"), 1)
        << "one request per mod, in the first spelling";
    EXPECT_EQ(fake.requests_to("/api/mod/alpha"), 0) << "the save reuses the fresh record";
    // The unknown mod stays in the saved list, with a null version.
    EXPECT_EQ(built[1]["mods"], Json::parse(R"([{"modId":"alpha","version":"2.0.0","isActive":true},
                                                {"modId":"nothere","version":null,"isActive":true}])"));
    EXPECT_EQ(
        Json::parse(testing::read_file(manager / "Modlists/Built.json"))["includeModVersions"],
        false);

    // A new process that is not given the fake's address, and "refresh" is false. Both the name
    // and the fact that "nothere" is unknown therefore have to come from what the earlier call
    // stored on disk.
    const auto cards =
        call_all({"modlist_mod_cards", R"({"modIds":["alpha","nothere"],"refresh":false})"});
    EXPECT_EQ(cards[0][0]["name"], "Alpha Mod");
    EXPECT_EQ(cards[0][1]["notOnModDb"], true);
}

}  // namespace
}  // namespace tovrin
