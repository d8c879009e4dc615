/*
 * Runs the devtool's detect command as a child process against a made-up home folder and compares
 * the JSON it prints. Each test first lays out files under the fake home, then calls detect(), so
 * the command sees a finished tree. One test compares the output byte for byte; the others parse
 * it and look at single entries.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/environment/pe_fixture.h"
#include "core/settings/settings.h"
#include "core/settings/settings_json.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using testing::TempDir;

using Finished = testing::ProgramRun;

// A user's home inside a temporary folder: the folders the devtool's snapshot finds through HOME
// and XDG_*, and a working folder to start it in.
struct FakeHome {
    // Members are initialised in the order declared and each path builds on an earlier one, so
    // `root` must stay first.
    TempDir root;
    std::filesystem::path home = root / "home";
    std::filesystem::path config = home / ".config";
    std::filesystem::path data = home / ".local/share";
    std::filesystem::path manager = data / "tovrin";
    std::filesystem::path cwd = root / "cwd";

    // Just the working folder is created, as the child has to start in it. The other folders
    // appear when a test writes into them, which lets a test tell present from absent ones.
    FakeHome() { std::filesystem::create_directories(cwd); }

    // Runs `tovrin-devtool detect` with only this home in its environment.
    Finished detect() const {
        // The list replaces the whole environment, so settings and games of the person running the
        // tests stay out of the result.
        return testing::run_program(
            {TOVRIN_DEVTOOL, "detect"},
            std::vector<std::string>{"HOME=" + home.string(), "XDG_CONFIG_HOME=" + config.string(),
                                     "XDG_DATA_HOME=" + data.string(), "PATH=/usr/bin:/bin"},
            root.path(), cwd);
    }

    // A game folder as the Linux release unpacks it: the executable and the API library whose
    // version resource names the game version.
    std::filesystem::path make_game(const std::filesystem::path& folder) const {
        testing::VersionInfoContent content;
        // The table key is the language and code page of the translation entry as eight hex
        // digits: 0x0409 and 0x04b0 give "040904b0". Change both together.
        content.tables = {{"040904b0", {{u"FileVersion", u"1.21.5"}}}};
        content.translations = {{0x0409, 0x04b0}};
        // TempDir::write takes paths relative to its root, so `folder` must lie inside it:
        // root/Games/VS becomes "Games/VS".
        const auto relative = std::filesystem::relative(folder, root.path()).string();
        root.write(relative + "/VintagestoryAPI.dll",
                   testing::build_pe(testing::build_version_info(content)).bytes);
        // A newly written file has no execute bit; the chmod adds it.
        const auto exe = root.write(relative + "/Vintagestory", "#!/bin/sh\n");
        ::chmod(exe.c_str(), 0755);
        return folder;
    }
};

TEST(DevtoolDetect, PrintsTheEnvironmentFoundInTheUsualPlaces) {
    const FakeHome fake;
    fake.root.write("home/.config/VintagestoryData/clientsettings.json", "{}");
    const auto game = fake.make_game(fake.data / "vintagestory");

    const Finished run = fake.detect();
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Compared as text, so key order, spacing and the final newline count too. A new key in the
    // output or a changed default path needs a change here.
    EXPECT_EQ(run.out, R"({"os":"linux","settings":)" + settings_json(default_settings()) +
                           R"(,"managerDir":{"path":")" + fake.manager.string() +
                           R"(","source":"default","exists":false},"dataDir":{"path":")" +
                           (fake.config / "VintagestoryData").string() +
                           R"(","source":"detected","exists":true},"gameDir":{"path":")" +
                           game.string() +
                           R"(","source":"detected","exists":true},"gameExecutable":")" +
                           (game / "Vintagestory").string() +
                           R"(","gameVersion":"1.21.5","legacyProfile":null,"warnings":[]})"
                           "\n");
    EXPECT_FALSE(std::filesystem::exists(fake.manager));  // detection writes nothing
}

TEST(DevtoolDetect, UsesTheSettingsOfTheManagerFolder) {
    const FakeHome fake;
    // Lies outside the data folder used by the test above, and the settings file names it, hence
    // the source "userSetting".
    const auto game = fake.make_game(fake.root / "Games/VS");
    // Only the path is formed; nothing is created there, which is what brings up the warning.
    const auto deleted = fake.root / "deleted";
    fake.root.write("home/.local/share/tovrin/tovrin3-settings.json",
                    R"({"gameDirectory":")" + game.string() + R"(","dataDirectory":")" +
                        deleted.string() + R"(","theme":"light"})");

    const Finished run = fake.detect();
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto env = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(env["settings"]["theme"], "light");
    EXPECT_EQ(env["gameDir"]["source"], "userSetting");
    EXPECT_EQ(env["gameDir"]["path"], game.string());
    // True because writing the settings file created its parent folders.
    EXPECT_EQ(env["managerDir"]["exists"], true);
    // The chosen data folder is missing, so detection falls back and reports "default" instead of
    // "userSetting".
    EXPECT_EQ(env["dataDir"]["source"], "default");
    EXPECT_EQ(env["warnings"],
              nlohmann::ordered_json::array(
                  {"The data folder you chose no longer exists: " + deleted.string()}));
}

TEST(DevtoolDetect, AnUnreadableSettingsFileIsAWarningAndTheDefaults) {
    const FakeHome fake;
    // Valid JSON with a null theme: the file parses as JSON but is refused as settings.
    const auto file =
        fake.root.write("home/.local/share/tovrin/tovrin3-settings.json", R"({"theme": null})");

    const Finished run = fake.detect();
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto env = nlohmann::ordered_json::parse(run.out);
    // The defaults are parsed and dumped as well, so both sides get the same formatting;
    // ordered_json keeps key order, which is therefore compared too.
    EXPECT_EQ(env["settings"].dump(),
              nlohmann::ordered_json::parse(settings_json(default_settings())).dump());
    ASSERT_EQ(env["warnings"].size(), 1u);
    const std::string warning = env["warnings"][0];
    // The text after the last colon is the parser's own detail and is left unchecked; the file
    // path before it must match.
    EXPECT_TRUE(
        warning.starts_with("Could not read the settings file, using defaults: Could not "
                            "parse " +
                            file.string() + ": "))
        << warning;
    // This home holds no game, and the failed settings read does not stop the rest of detection.
    EXPECT_EQ(env["gameDir"], nullptr);
    EXPECT_EQ(env["gameExecutable"], nullptr);
}

}  // namespace
}  // namespace tovrin
