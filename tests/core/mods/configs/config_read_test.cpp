/*
 * Checks the way from a requested path to the config document that is sent back. The path is first
 * cleaned or refused, the extension then picks JSON or YAML, and the text is parsed accordingly. A
 * refused path or unreadable file fails the whole read, whereas text that does not parse still
 * comes back, with the parser's message beside it. The helper functions are tested first on plain
 * strings, then the full read on real files in a temporary folder.
 */
#include "core/mods/configs/config_read.h"

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/describe/json.h"
#include "core/mods/configs/config_check.h"
#include "core/mods/configs/config_paths.h"
#include "support/named_pipe.h"
#include "support/temp_dir.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;

TEST(NormalizeRelativePath, RefusesPathsThatLeaveModConfigOrNameADrive) {
    // Besides paths with a .. part or a colon in any part, those with nothing left after cleaning
    // are refused, such as "./." and a lone slash. Note that a/../b.json is refused although it
    // would stay inside.
    for (const char* refused : {"../x.json", "C:\\x.json", "C:x.json", "a/../b.json", "", "/", "  ",
                                "./.", "a/b:c/x.json"})
        EXPECT_FALSE(normalize_relative_path(refused)) << refused;
}

TEST(NormalizeRelativePath, CleansSeparatorsDotsAndUnsafeCharacters) {
    struct Case {
        const char* given;
        const char* normalized;
    };
    // Blanks around the whole path go, backslashes become slashes, and empty or single-dot parts
    // vanish. A leading slash is dropped rather than taken as an absolute path. Each unsafe
    // character turns into one underscore, so a<b>.json becomes a_b_.json.
    const Case cases[] = {
        {"  Sub\\a.json ", "Sub/a.json"},
        {"Sub/./a.json", "Sub/a.json"},
        {"Sub//a.json", "Sub/a.json"},
        {"/Sub/a.json", "Sub/a.json"},
        {"a<b>.json", "a_b_.json"},
        {"sub/ .. /x.json", "sub/_/x.json"},  // not "..", and what is left of it is made safe
    };
    for (const Case& c : cases) {
        const auto normalized = normalize_relative_path(c.given);
        ASSERT_TRUE(normalized) << c.given;
        EXPECT_EQ(normalized->generic_string(), c.normalized) << c.given;
    }
}

TEST(ConfigKindOf, OnlyYamlExtensionsAreYaml) {
    EXPECT_TRUE(config_kind_of("a/b.yaml"));
    EXPECT_TRUE(config_kind_of("b.YML"));
    // Everything that is not YAML is handled as JSON, even without an extension. In .yml the dot
    // starts the name, so there is no extension, and in b.yml.bak only the last one counts.
    for (const char* json : {"b.json", "settings.txt", "noextension", ".yml", "b.yml.bak"})
        EXPECT_FALSE(config_kind_of(json)) << json;
}

TEST(ParseYamlConfig, JsonIsStrictThenLenient) {
    // Strict JSON would reject this text for its comment, bare key, single quotes and trailing
    // commas; the lenient pass takes it. Both byte order marks are skipped, and b stays before a
    // in the tree.
    auto tree = parse_yaml_config(false, "\xEF\xBB\xBF\xEF\xBB\xBF{ // note\n b: 1, 'a': [2,],\n}");
    ASSERT_TRUE(tree.ok()) << tree.error();
    // Two layers: the result tells whether the text parsed, the optional inside whether there is a
    // tree. JSON gives one, while valid YAML is only checked and leaves it empty.
    ASSERT_TRUE(tree->has_value());
    EXPECT_EQ(json::write_compact(**tree), R"({"b":1,"a":[2]})");

    for (const char* broken : {"", "   ", "{\"a\": }"}) {
        auto refused = parse_yaml_config(false, broken);
        ASSERT_FALSE(refused.ok()) << broken;
        // Finding the prefix at position 0 means the message starts with it; the rest is the
        // parser's own wording and is left open.
        EXPECT_EQ(refused.error().rfind("Not valid JSON: ", 0), 0u) << refused.error();
    }
}

TEST(ParseYamlConfig, YamlMustHoldExactlyOneDocument) {
    auto checked = parse_yaml_config(true, "a: 1\nlist: [1, 2]\n");
    ASSERT_TRUE(checked.ok()) << checked.error();
    EXPECT_FALSE(checked->has_value());
    // Text without content counts as no document, even if it holds a comment, and the --- line
    // makes two documents. Both are refused like real syntax errors.
    for (const char* refused :
         {"", "  \n", "# only a comment\n", "a: 1\n---\nb: 2\n", "a: [1, 2\n", "a: b: c\n"}) {
        auto result = parse_yaml_config(true, refused);
        ASSERT_FALSE(result.ok()) << refused;
        EXPECT_EQ(result.error().rfind("Not valid YAML: ", 0), 0u) << result.error();
    }
}

// Members are initialised in the order they are declared, so dir must stay above the two paths
// built from it. No test here writes to the undo folder.
class ReadModConfig : public ::testing::Test {
protected:
    testing::TempDir dir;
    const fs::path data = dir / "data";
    const fs::path undo = dir / "manager" / "Temp Cache" / "Config Backups";
};

TEST_F(ReadModConfig, ReadsTheTextAsItIsWithItsTree) {
    // The byte order mark, the CRLF line ends and the comment must survive in the text, since it
    // is returned as stored. Only the tree is rebuilt from the parsed values.
    const std::string text = "\xEF\xBB\xBF{\r\n  // comment\r\n  \"b\": true, \"a\": 1,\r\n}";
    dir.write("data/ModConfig/Sub/a.json", text);
    auto file = read_mod_config(data, undo, " Sub\\a.json ");
    ASSERT_TRUE(file.ok()) << file.error().text();
    EXPECT_EQ(file->document.relativePath, "Sub/a.json");
    EXPECT_EQ(file->document.format, ConfigFormat::Json);
    EXPECT_EQ(file->document.text, text);
    EXPECT_EQ(file->document.tree, R"({"b":true,"a":1})");
    EXPECT_EQ(file->document.parseError, std::nullopt);
    EXPECT_EQ(file->previous, std::nullopt);
}

TEST_F(ReadModConfig, ABrokenOrYamlFileHasNoTree) {
    dir.write("data/ModConfig/broken.json", "{\"a\": ");
    dir.write("data/ModConfig/x.yaml", "a: 1\n");
    dir.write("data/ModConfig/settings.txt", "{}");
    auto broken = read_mod_config(data, undo, "broken.json");
    // A syntax error does not fail the read: the result is ok and parseError carries the message.
    ASSERT_TRUE(broken.ok());
    EXPECT_EQ(broken->document.tree, std::nullopt);
    ASSERT_TRUE(broken->document.parseError);
    EXPECT_EQ(broken->document.parseError->rfind("Not valid JSON: ", 0), 0u);

    auto yaml = read_mod_config(data, undo, "x.yaml");
    ASSERT_TRUE(yaml.ok());
    EXPECT_EQ(yaml->document.format, ConfigFormat::Yaml);
    // Tree and parseError both empty is the normal state of a valid YAML file, so a missing tree
    // alone does not mean the file is broken.
    EXPECT_EQ(yaml->document.tree, std::nullopt);
    EXPECT_EQ(yaml->document.parseError, std::nullopt);

    auto text_file = read_mod_config(data, undo, "settings.txt");
    ASSERT_TRUE(text_file.ok());
    EXPECT_EQ(text_file->document.format, ConfigFormat::Json);
    EXPECT_EQ(text_file->document.tree, "{}");
}

TEST_F(ReadModConfig, FailsForRefusedPathsAndUnreadableFiles) {
    auto refused = read_mod_config(data, undo, "../x.json");
    ASSERT_FALSE(refused.ok());
    // A refused path is reported as it was given; the failures below name the full path under
    // ModConfig.
    EXPECT_EQ(refused.error().text(), "I/O error at ../x.json: not inside the ModConfig folder");

    // A lone byte E9 is not valid UTF-8, so this file exists but cannot be returned as text. The
    // folder with a .json name covers something that exists but is no file.
    dir.write("data/ModConfig/latin1.json", "{\"a\":\"\xe9\"}");
    fs::create_directories(data / "ModConfig" / "folder.json");
    for (const char* path : {"missing.json", "latin1.json", "folder.json"}) {
        auto failed = read_mod_config(data, undo, path);
        ASSERT_FALSE(failed.ok()) << path;
        EXPECT_EQ(failed.error().text().rfind(
                      "I/O error at " + (data / "ModConfig" / path).string() + ": ", 0),
                  0u)
            << failed.error().text();
    }
}

TEST_F(ReadModConfig, AFileOverTheCapOrNoFileAtAllFailsAtOnce) {
    // The two quotes bring the string to exactly kMaxConfigFileBytes and keep it valid JSON. The
    // space added for huge.json makes it one byte too long.
    const std::string largest = "\"" + std::string(kMaxConfigFileBytes - 2, 'a') + "\"";
    dir.write("data/ModConfig/largest.json", largest);
    dir.write("data/ModConfig/huge.json", largest + " ");
    auto read = read_mod_config(data, undo, "largest.json");
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(read->document.text.size(), kMaxConfigFileBytes);
    auto huge = read_mod_config(data, undo, "huge.json");
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.error().text(), "I/O error at " + (data / "ModConfig/huge.json").string() +
                                       ": the file is larger than 4194304 bytes");

    const testing::NamedPipe pipe(data / "ModConfig/pipe.json");
    // Opening a pipe for reading normally waits for a writer, and none comes here. The time limit
    // turns such a hang into a failure, and the lambda holds its own copies of the paths, so a
    // read that outlasts the wait does not refer to the fixture.
    const auto piped = testing::returns_within(std::chrono::seconds(5), [data = data, undo = undo] {
        return read_mod_config(data, undo, "pipe.json");
    });
    ASSERT_TRUE(piped.has_value()) << "the read blocked";
    ASSERT_FALSE(piped->ok());
    EXPECT_EQ(piped->error().text(),
              "I/O error at " + pipe.path().string() + ": not a regular file");
}

TEST_F(ReadModConfig, TravelsWithEveryKeyInOrder) {
    ConfigFile file{
        ConfigDocument{"a.yaml", ConfigFormat::Yaml, "a: 1", std::nullopt, std::nullopt},
        std::nullopt};
    // Unset fields are sent as null instead of being left out, and the comparison as a string also
    // fixes the order of the keys.
    EXPECT_EQ(to_json(file).dump(),
              R"({"document":{"relativePath":"a.yaml","format":"yaml","text":"a: 1","tree":null,)"
              R"("parseError":null},"previous":null})");
}

}  // namespace
}  // namespace tovrin::mods
