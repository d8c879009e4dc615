#include "core/modlists/configs/config_targets.h"

#include <gtest/gtest.h>

#include "core/modlists/store/shared_files.h"
#include "support/temp_dir.h"

namespace tovrin::modlists {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

ModlistConfig config(std::string id, std::string file_name, std::optional<std::string> path,
                     std::string content) {
    return ModlistConfig{std::move(id), std::move(file_name), std::move(path), std::move(content)};
}

std::vector<std::string> texts_of(const std::vector<fs::path>& paths) {
    std::vector<std::string> texts;
    for (const fs::path& p : paths) texts.push_back(p.generic_string());
    return texts;
}

TEST(ConfigTargetPaths, CleanPathsElseFileNamesWithCountersForRepeats) {
    const std::vector<ModlistConfig> entries = {
        config("a", "s.json", "a/s.json", ""),
        config("a", "s.json", "A/S.json", ""),
        config("b", "settings.json", std::nullopt, ""),
        config("c", "settings.json", "../escape/settings.json", ""),
        config("d", "settings.json", "C:/x/settings.json", ""),
        config("e", "noext", std::nullopt, ""),
        config("f", "noext", " ", ""),
        config("g", "x.json", " .\\sub\\\\x.json ", ""),
    };
    EXPECT_EQ(
        texts_of(config_target_paths(entries)),
        (std::vector<std::string>{"a/s.json", "A/S_1.json", "settings.json", "settings_1.json",
                                  "settings_2.json", "noext", "noext_1", "sub/x.json"}));
}

TEST(WriteModlistConfigs, WritesEachFileAndReportsEachFailure) {
    TempDir dir;
    dir.write("ModConfig/blocked", "a file where a folder should be");
    const std::vector<ModlistConfig> entries = {
        config("a", "a.json", "a/a.json", "{\"a\": 1}"),
        config("b", "b.json", "blocked/b.json", "{}"),
        config("c", "c.yaml", std::nullopt, "c: 1"),
    };
    const ConfigWriteReport report = write_modlist_configs(dir.path(), entries);
    EXPECT_EQ(report.written, 2u);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_TRUE(report.failures[0].starts_with("blocked/b.json: I/O error at "))
        << report.failures[0];
    EXPECT_EQ(testing::read_file(dir / "ModConfig/a/a.json"), "{\"a\": 1}");
    EXPECT_EQ(testing::read_file(dir / "ModConfig/c.yaml"), "c: 1");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir / "ModConfig/a"))
        left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"a.json"});
}

TEST(WriteModlistConfigs, NeverWritesThroughALinkOutOfModConfig) {
    TempDir dir;
    fs::create_directories(dir / "ModConfig");
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", dir / "ModConfig/out");
    dir.write("elsewhere/secret.json", "outside");
    // A file of ModConfig that is itself a link to a file outside.
    dir.write("elsewhere/linked.json", "outside too");
    fs::create_symlink(dir / "elsewhere/linked.json", dir / "ModConfig/linked.json");
    const std::vector<ModlistConfig> entries = {
        config("a", "x.json", "out/x.json", "written?"),
        config("a", "secret.json", "out/secret.json", "replaced?"),
        config("b", "in.json", "in/in.json", "in"),
        config("c", "linked.json", "linked.json", "replaced?"),
    };
    const ConfigWriteReport report = write_modlist_configs(dir.path(), entries);
    EXPECT_EQ(report.written, 1u);
    ASSERT_EQ(report.failures.size(), 3u);
    EXPECT_TRUE(report.failures[0].starts_with("out/x.json: I/O error at "));
    for (const std::string& failure : report.failures)
        EXPECT_TRUE(failure.ends_with(": not inside the ModConfig folder")) << failure;
    EXPECT_TRUE(report.failures[2].starts_with("linked.json: "));
    EXPECT_FALSE(fs::exists(dir / "elsewhere/x.json"));
    EXPECT_EQ(testing::read_file(dir / "elsewhere/secret.json"), "outside");
    EXPECT_EQ(testing::read_file(dir / "elsewhere/linked.json"), "outside too");
    EXPECT_TRUE(fs::is_symlink(dir / "ModConfig/linked.json"));

    // The snapshot skips them the same way, and the current-entry read too.
    dir.write("ModConfig/in/in.json", "current");
    const auto snapshot = snapshot_configs_to_overwrite(dir.path(), entries);
    ASSERT_EQ(snapshot.size(), 1u);
    EXPECT_EQ(snapshot[0], (ModlistConfig{"b", "in.json", "in/in.json", "current"}));
    EXPECT_EQ(current_config_entry(dir / "ModConfig", entries[1]), std::nullopt);
    EXPECT_EQ(
        current_config_entry(dir / "ModConfig", config("c", "x", "../elsewhere/secret.json", "")),
        std::nullopt);
    EXPECT_EQ(current_config_entry(dir / "ModConfig", entries[2]),
              (ModlistConfig{"b", "in.json", "in/in.json", "current"}));
}

TEST(SnapshotConfigsToOverwrite, HoldsOnlyFilesThatExistAsText) {
    TempDir dir;
    dir.write("ModConfig/settings.json", "one");
    dir.write("ModConfig/settings_1.json", "two");
    dir.write("ModConfig/latin1.json", "caf\xE9");
    const std::vector<ModlistConfig> entries = {
        config("a", "settings.json", std::nullopt, "new"),
        config("b", "settings.json", std::nullopt, "new"),
        config("c", "latin1.json", std::nullopt, "new"),
        config("d", "missing.json", std::nullopt, "new"),
    };
    EXPECT_EQ(
        snapshot_configs_to_overwrite(dir.path(), entries),
        (std::vector<ModlistConfig>{config("a", "settings.json", "settings.json", "one"),
                                    config("b", "settings_1.json", "settings_1.json", "two")}));
    EXPECT_TRUE(snapshot_configs_to_overwrite(dir / "no data folder", entries).empty());
}

}  // namespace
}  // namespace tovrin::modlists
