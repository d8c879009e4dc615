/*
 * Checks that saving a config replaces the file with exactly the given text and keeps the replaced
 * text as one undo copy. A save first refuses bad paths and text that does not parse, then stores
 * the old text under the undo folder and writes the new one. Its reply has the same form as a
 * read, with the undo text as previous. Saves of one file depend on each other through that undo
 * copy, so they must run one at a time, which the last test checks with threads.
 */
#include "core/mods/configs/config_save.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

// The undo folder lies outside the data folder and mirrors the paths below ModConfig. Since dir is
// used to build the others, it has to be declared first.
class SaveModConfig : public ::testing::Test {
protected:
    testing::TempDir dir;
    const fs::path data = dir / "data";
    const fs::path undo = dir / "manager" / "Temp Cache" / "Config Backups";
    const fs::path target = data / "ModConfig" / "carryon" / "config.json";
};

TEST_F(SaveModConfig, WritesTheTextByteForByteAndKeepsOneStepOfUndo) {
    dir.write("data/ModConfig/carryon/config.json", "{\"v\": 0}");
    const std::string first = "\xEF\xBB\xBF{\r\n  // keep me\r\n  \"v\": 1,\r\n}";
    // The backslash form names the same file as target, so this save and the ones with a slash
    // share one undo copy.
    auto saved = save_mod_config(data, undo, "carryon\\config.json", first);
    ASSERT_TRUE(saved.ok()) << saved.error().text();
    EXPECT_EQ(read_file(target), first);
    EXPECT_EQ(saved->document.text, first);
    EXPECT_EQ(saved->document.tree, R"({"v":1})");
    EXPECT_EQ(saved->previous, "{\"v\": 0}");

    saved = save_mod_config(data, undo, "carryon/config.json", "{\"v\": 2}");
    ASSERT_TRUE(saved.ok()) << saved.error().text();
    // Only one step is kept: the undo copy now holds the first text, and the original {"v": 0} is
    // gone.
    EXPECT_EQ(saved->previous, first);
    EXPECT_EQ(read_file(undo / "carryon" / "config.json"), first);

    // Saving the undo text back restores it and makes the replaced text the new undo copy.
    saved = save_mod_config(data, undo, "carryon/config.json", *saved->previous);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(read_file(target), first);
    EXPECT_EQ(saved->previous, "{\"v\": 2}");
}

TEST_F(SaveModConfig, ANewFileGetsItsFoldersAndLeavesAnOlderUndoCopyAlone) {
    auto created = save_mod_config(data, undo, "a/b/new.yml", "key: value\n");
    ASSERT_TRUE(created.ok()) << created.error().text();
    EXPECT_EQ(read_file(data / "ModConfig" / "a" / "b" / "new.yml"), "key: value\n");
    // There was no earlier file, so there is nothing to undo and no empty undo copy is made.
    EXPECT_EQ(created->previous, std::nullopt);
    EXPECT_FALSE(fs::exists(undo / "a" / "b" / "new.yml"));

    // Here an undo copy exists but the config itself does not. Creating the file must not
    // overwrite that copy, and the reply still offers its text.
    dir.write("manager/Temp Cache/Config Backups/old.json", "{\"older\": true}");
    created = save_mod_config(data, undo, "old.json", "{}");
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(created->previous, "{\"older\": true}");
}

TEST_F(SaveModConfig, RefusesTextThatDoesNotParseAndWritesNothing) {
    dir.write("data/ModConfig/carryon/config.json", "{\"v\": 0}");
    dir.write("data/ModConfig/x.yaml", "a: 1\n");
    struct Case {
        const char* path;
        const char* text;
        const char* reader;
    };
    // Empty or blank text is refused too, so a config cannot be emptied by a save. The error names
    // the full path and then the parser that refused.
    const Case cases[] = {
        {"carryon/config.json", "{\"v\": ", "Not valid JSON: "},
        {"carryon/config.json", "", "Not valid JSON: "},
        {"x.yaml", "  ", "Not valid YAML: "},
        {"x.yaml", "a: [1\n", "Not valid YAML: "},
    };
    for (const Case& c : cases) {
        auto refused = save_mod_config(data, undo, c.path, c.text);
        ASSERT_FALSE(refused.ok()) << c.path << " " << c.text;
        EXPECT_EQ(
            refused.error().text().rfind(
                "Could not parse " + (data / "ModConfig" / c.path).string() + ": " + c.reader, 0),
            0u)
            << refused.error().text();
    }
    EXPECT_EQ(read_file(target), "{\"v\": 0}");
    EXPECT_EQ(read_file(data / "ModConfig" / "x.yaml"), "a: 1\n");
    // The undo folder was never created, which shows that the text is parsed before the undo copy
    // is written. In the other order, a refused save would already have replaced the last undo
    // text.
    EXPECT_FALSE(fs::exists(undo));

    // Two steps up from data/ModConfig is the temporary folder itself, which is where the last
    // check looks for the file.
    auto outside = save_mod_config(data, undo, "../../escape.json", "{}");
    ASSERT_FALSE(outside.ok());
    EXPECT_EQ(outside.error().text(),
              "I/O error at ../../escape.json: not inside the ModConfig folder");
    EXPECT_FALSE(fs::exists(dir / "escape.json"));
}

TEST_F(SaveModConfig, ConcurrentSavesOfOneFileNeverMix) {
    dir.write("data/ModConfig/carryon/config.json", "{\"v\": \"start\"}");
    constexpr int kSaves = 24;
    // Sized in advance so that each thread writes only its own element and needs no lock; growing
    // the vector meanwhile would move the elements.
    std::vector<ConfigFile> replies(kSaves);
    std::vector<std::thread> threads;
    for (int i = 0; i < kSaves; ++i) {
        threads.emplace_back([&, i] {
            auto saved = save_mod_config(data, undo, "carryon/config.json",
                                         "{\"v\": " + std::to_string(i) + "}");
            // A failed assertion leaves only this lambda, not the test. The reply then stays empty
            // and the checks after the join fail for it.
            ASSERT_TRUE(saved.ok()) << saved.error().text();
            replies[i] = std::move(*saved);
        });
    }
    for (auto& thread : threads) thread.join();

    // Saves ran one after another: each reply shows its own text, and their undo texts are the
    // start text and every saved text but the last one, each exactly once.
    std::vector<std::string> previous;
    for (int i = 0; i < kSaves; ++i) {
        EXPECT_EQ(replies[i].document.text, "{\"v\": " + std::to_string(i) + "}");
        ASSERT_TRUE(replies[i].previous);
        previous.push_back(*replies[i].previous);
    }
    // Which save came last is not known beforehand, so it is read from the file. The 24 undo texts
    // must then be the start text and the 23 others; two saves that both read the same old text
    // would list it twice and lose another.
    const std::string last = read_file(target);
    std::vector<std::string> expected{"{\"v\": \"start\"}"};
    for (int i = 0; i < kSaves; ++i) {
        const std::string text = "{\"v\": " + std::to_string(i) + "}";
        if (text != last) expected.push_back(text);
    }
    // The threads finish in no fixed order, so both lists are sorted before they are compared.
    std::sort(previous.begin(), previous.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(previous, expected);
    for (const auto& entry : fs::directory_iterator(target.parent_path()))
        EXPECT_EQ(entry.path().filename(), "config.json");  // no temporary file left
}

}  // namespace
}  // namespace tovrin::mods
