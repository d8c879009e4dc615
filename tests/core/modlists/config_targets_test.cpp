/*
 * Checks where a mod list's config files go below ModConfig, what a snapshot keeps of the files
 * they replace, and how the write itself behaves. Each entry's path and file name first become a
 * relative target; snapshot and write must derive the same targets from the same entries, and the
 * snapshot has to be taken before the write to hold the old text. The tests that touch the disk
 * lay out a scratch folder and compare the report and the files afterwards. The link tests run the
 * editor's save too, since both writers must keep the same rule.
 */
#include "core/modlists/configs/config_targets.h"

#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "core/fsutil.h"
#include "core/fsutil/write_below.h"
#include "core/modlists/store/shared_files.h"
#include "core/mods/configs/config_save.h"
#include "support/temp_dir.h"

namespace tovrin::modlists {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

ModlistConfig config(std::string id, std::string file_name, std::optional<std::string> path,
                     std::string content) {
    return ModlistConfig{std::move(id), std::move(file_name), std::move(path), std::move(content)};
}

// generic_string gives forward slashes on every platform, so the expected texts need no variants.
std::vector<std::string> texts_of(const std::vector<fs::path>& paths) {
    std::vector<std::string> texts;
    for (const fs::path& p : paths) texts.push_back(p.generic_string());
    return texts;
}

TEST(ConfigTargetPaths, CleanPathsElseFileNamesWithCountersForRepeats) {
    // Targets are compared without regard to case, so A/S.json clashes with a/s.json and becomes
    // A/S_1.json, the counter going before the extension. A missing or blank path, one with ".."
    // and one with a drive letter fall back to the file name; b, c and d therefore compete for
    // settings.json and get no counter, _1 and _2. The last path loses its spaces, its leading dot
    // and its doubled backslash.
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
    // A plain file holds the name that the second entry needs for a folder, so that folder cannot
    // be made and the entry fails.
    dir.write("ModConfig/blocked", "a file where a folder should be");
    const std::vector<ModlistConfig> entries = {
        config("a", "a.json", "a/a.json", "{\"a\": 1}"),
        config("b", "b.json", "blocked/b.json", "{}"),
        config("c", "c.yaml", std::nullopt, "c: 1"),
    };
    // The failing entry stands in the middle: c.yaml after it must still be written, so one
    // failure does not end the run.
    const ConfigWriteReport report = write_modlist_configs(dir.path(), entries);
    EXPECT_EQ(report.written, 2u);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_TRUE(report.failures[0].starts_with("blocked/b.json: I/O error at "))
        << report.failures[0];
    EXPECT_EQ(testing::read_file(dir / "ModConfig/a/a.json"), "{\"a\": 1}");
    EXPECT_EQ(testing::read_file(dir / "ModConfig/c.yaml"), "c: 1");
    // The folder must hold the config file alone, with no temporary file left beside it.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir / "ModConfig/a"))
        left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"a.json"});
}

// Everything below `root` as it stands: each file's content, each link's text, each folder.
std::map<std::string, std::string> tree_of(const fs::path& root) {
    std::map<std::string, std::string> tree;
    std::error_code error;
    // The error-code forms keep a failing walk from throwing; the loop then ends with what it has
    // gathered. The iterator does not enter linked folders, so a link shows up as one entry and
    // not as the tree behind it.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = fs::relative(it->path(), root).generic_string();
        // Links have to be tested first: is_directory and reading follow a link, so a link to a
        // folder would otherwise be noted as a folder, and a dangling one could not be read.
        if (it->is_symlink())
            tree[name] = "link to " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            tree[name] = "folder";
        else
            tree[name] = testing::read_file(it->path());
    }
    return tree;
}

// The two writers into ModConfig: a list's config files (apply) and the editor's save.
enum class Writer { ModlistConfigs, SaveModConfig };

// What the writer says of writing `relative`, or "written".
std::string write_with(Writer writer, const fs::path& data, const std::string& relative) {
    if (writer == Writer::ModlistConfigs) {
        const auto report =
            write_modlist_configs(data, {config("a", "a.json", relative, R"({"from": "list"})")});
        // The report covers a single entry, so it is either written or the first failure explains
        // why not.
        return report.written == 1 ? "written" : report.failures.at(0);
    }
    // The undo folder lies inside the data folder, so whatever a refused save left there would
    // show in the comparison of the trees.
    const auto saved = mods::save_mod_config(data, data / "undo", relative, R"({"from": "list"})");
    return saved ? "written" : display_core_error(saved.error());
}

TEST(ModConfigWrites, NeverFollowALinkBelowModConfig) {
    struct Case {
        const char* what;
        const char* target;  // relative to ModConfig
        // The layout is a function of the data folder because each case is built twice, in a fresh
        // folder for each writer.
        std::function<void(const fs::path& data)> lay_out;
    };
    // A relative link text is resolved from the folder of the link: "../outside/new.json" in
    // ModConfig leads to outside/new.json beside it.
    auto link = [](const fs::path& to, const fs::path& at) { fs::create_symlink(to, at); };
    const std::vector<Case> cases = {
        {"a link to an existing file outside", "a.json",
         [&](const fs::path& d) { link(d / "outside/existing.json", d / "ModConfig/a.json"); }},
        {"a dangling absolute link", "a.json",
         [&](const fs::path& d) { link(d / "outside/new.json", d / "ModConfig/a.json"); }},
        {"a dangling relative link", "a.json",
         [&](const fs::path& d) { link("../outside/new.json", d / "ModConfig/a.json"); }},
        {"a link to a folder outside", "sub/a.json",
         [&](const fs::path& d) { link(d / "outside", d / "ModConfig/sub"); }},
        {"a dangling link to a folder", "sub/deeper/a.json",
         [&](const fs::path& d) { link(d / "outside/missing", d / "ModConfig/sub"); }},
        {"a chain of links", "a.json",
         [&](const fs::path& d) {
             // The first link points to a name inside ModConfig and only the second leads out.
             // Judging a.json by its own link text would therefore let the write through.
             link("b.json", d / "ModConfig/a.json");
             link(d / "outside/new.json", d / "ModConfig/b.json");
         }},
        {"a link to a file inside ModConfig", "a.json",
         [&](const fs::path& d) { link(d / "ModConfig/real.json", d / "ModConfig/a.json"); }},
    };
    for (const Writer writer : {Writer::ModlistConfigs, Writer::SaveModConfig}) {
        for (const Case& c : cases) {
            const std::string what =
                std::string(c.what) + (writer == Writer::ModlistConfigs ? " (list)" : " (save)");
            TempDir dir;
            dir.write("outside/existing.json", "outside");
            dir.write("ModConfig/real.json", "inside");
            c.lay_out(dir.path());
            // Taken after the layout, so the links themselves are part of the comparison: a writer
            // that replaced a link with a file would be noticed.
            const auto before = tree_of(dir.path());

            const std::string said = write_with(writer, dir.path(), c.target);
            // Only the end of the message is compared, since what precedes it depends on the
            // writer and the scratch folder.
            EXPECT_TRUE(said.ends_with(std::string(": ") + std::string(kLinkNotWrittenThrough)))
                << what << ": " << said;
            EXPECT_EQ(tree_of(dir.path()), before) << what << ": nothing changed, nothing left";
        }
    }
}

TEST(ModConfigWrites, FollowAModConfigThatIsItselfALinkAndSkipLinksInTheSnapshot) {
    TempDir dir;
    dir.write("player/configs/in/in.json", "current");
    dir.write("player/configs/secret.json", "outside");
    // ModConfig itself may be a link, as when a player keeps the configs elsewhere; the rule
    // against links starts below it.
    fs::create_directory_symlink(dir / "player/configs", dir / "ModConfig");
    // This link stays within the same real folder and is still not followed: the rule looks at
    // whether the target is a link, not at where it leads.
    fs::create_symlink(dir / "player/configs/secret.json", dir / "player/configs/linked.json");
    const std::vector<ModlistConfig> entries = {
        config("b", "in.json", "in/in.json", "new"),
        config("c", "linked.json", "linked.json", "new"),
    };
    // The snapshot reads only what the write may replace.
    EXPECT_EQ(snapshot_configs_to_overwrite(dir.path(), entries),
              (std::vector<ModlistConfig>{config("b", "in.json", "in/in.json", "current")}));
    const ConfigWriteReport report = write_modlist_configs(dir.path(), entries);
    // Only in.json is written. The linked entry is refused, and secret.json keeps its text.
    EXPECT_EQ(report.written, 1u);
    EXPECT_EQ(testing::read_file(dir / "player/configs/in/in.json"), "new");
    EXPECT_EQ(testing::read_file(dir / "player/configs/secret.json"), "outside");
    EXPECT_EQ(
        current_config_entry(dir / "ModConfig", config("c", "x", "../elsewhere/secret.json", "")),
        std::nullopt);
}

TEST(SnapshotConfigsToOverwrite, HoldsOnlyFilesThatExistAsText) {
    TempDir dir;
    dir.write("ModConfig/settings.json", "one");
    dir.write("ModConfig/settings_1.json", "two");
    // The byte E9 alone at the end is not valid UTF-8. Such a file cannot be held as text, so the
    // snapshot leaves it out.
    dir.write("ModConfig/latin1.json", "caf\xE9");
    const std::vector<ModlistConfig> entries = {
        config("a", "settings.json", std::nullopt, "new"),
        config("b", "settings.json", std::nullopt, "new"),
        config("c", "latin1.json", std::nullopt, "new"),
        config("d", "missing.json", std::nullopt, "new"),
    };
    // The second entry repeats the name and is read from settings_1.json, the place its write
    // would go to. The returned entries carry that target as file name and path, so restoring them
    // does not depend on the counters being worked out again.
    EXPECT_EQ(
        snapshot_configs_to_overwrite(dir.path(), entries),
        (std::vector<ModlistConfig>{config("a", "settings.json", "settings.json", "one"),
                                    config("b", "settings_1.json", "settings_1.json", "two")}));
    // A data folder that does not exist has nothing to overwrite, so the result is empty and not
    // an error.
    EXPECT_TRUE(snapshot_configs_to_overwrite(dir / "no data folder", entries).empty());
}

}  // namespace
}  // namespace tovrin::modlists
