// The configuration-file commands as the page calls them: a save and a read with the undo copy,
// the listing, and paths that a link would lead out of ModConfig, which are refused without
// reading or writing anything outside it.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/commands/mods/mods_fixture.h"

namespace tovrin::app::testing {
namespace {

// Calls the config commands directly on a state over a temporary home and compares the replies
// with the files on disk. A path is cleaned up first and then judged by where it really leads:
// links that stay inside ModConfig are followed, links that leave it are refused for reading and
// for saving. The tests create ModConfig themselves, since some need it as a folder and one as a
// link.
class ModConfigCommands : public ::testing::Test {
protected:
    Reply read(const std::string& path) {
        return call_mods_command(state, "read_mod_config", Json{{"relativePath", path}});
    }
    Reply save(const std::string& path, const std::string& text) {
        return call_mods_command(state, "save_mod_config",
                                 Json{{"relativePath", path}, {"text", text}});
    }

    // Declared first because the state and both paths below are built from it, and members are
    // initialised in order of declaration.
    ModsHome home;
    std::shared_ptr<AppState> state = home.state();
    // Only a path, nothing is created here. The last test depends on that, as a link cannot be
    // made where a folder already exists.
    fs::path config = home.data_dir() / "ModConfig";
    fs::path outside = home / "outside";
};

TEST_F(ModConfigCommands, SavesAndReadsBackWithTheUndoCopy) {
    write_text(config / "Sub" / "a.json", "{\"a\": 1, // old\n}");
    // Blanks around the path are dropped and the backslash becomes a slash, so this reaches the
    // Sub/a.json written above.
    const Reply saved = save(" Sub\\a.json ", "{\"a\": 2}");
    ASSERT_TRUE(saved.ok) << saved.value.dump();
    EXPECT_EQ(saved.value["document"]["relativePath"], "Sub/a.json");
    EXPECT_EQ(saved.value["document"]["tree"], "{\"a\":2}");
    // The undo copy is the old text as it was, with its comment, not a reformatted version.
    EXPECT_EQ(saved.value["previous"], "{\"a\": 1, // old\n}");

    const Reply reread = read("Sub/./a.json");
    ASSERT_TRUE(reread.ok) << reread.value.dump();
    // The later read returns the same reply, "previous" included, so the undo copy is kept beyond
    // the save that made it.
    EXPECT_EQ(reread.value, saved.value);
}

TEST_F(ModConfigCommands, ListsTheFilesUnderModConfig) {
    write_text(config / "alpha.json", "{}");
    // Not a config file by its extension, so the listing skips it.
    write_text(config / "notes.txt", "");
    const Reply listed = call_mods_command(state, "list_mod_configs");
    ASSERT_TRUE(listed.ok) << listed.value.dump();
    ASSERT_EQ(listed.value.size(), 1u);
    EXPECT_EQ(listed.value[0]["relativePath"], "alpha.json");
    EXPECT_EQ(listed.value[0]["sizeBytes"], 2.0);
}

TEST_F(ModConfigCommands, WithoutADataFolderEachCommandFails) {
    const TempHome empty;
    const auto bare = empty.state();
    // One set of arguments serves all three commands; the listing fails with the same message
    // although it needs none of them.
    const Json args = {{"relativePath", "a.json"}, {"text", "{}"}};
    for (const char* name : {"list_mod_configs", "read_mod_config", "save_mod_config"}) {
        EXPECT_EQ(error_message_of(call_mods_command(bare, name, args)),
                  "Data folder not found. Set it in Settings.")
            << name;
    }
}

TEST_F(ModConfigCommands, ALinkOutOfModConfigIsRefusedBothWays) {
    write_text(outside / "secret.json", "{\"secret\": true}");
    fs::create_directories(config);
    fs::create_directory_symlink(outside, config / "linked");
    fs::create_symlink(outside / "secret.json", config / "secret.json");

    // The three cases are a linked file, a file behind a linked folder, and a path behind that
    // folder which does not exist yet. The last must be refused before a save creates any folder.
    for (const std::string path : {"secret.json", "linked/secret.json", "linked/new/x.json"}) {
        const std::string refused = "I/O error at " + path + ": not inside the ModConfig folder";
        EXPECT_EQ(error_message_of(read(path)), refused);
        EXPECT_EQ(error_message_of(save(path, "{\"secret\": false}")), refused);
    }
    EXPECT_EQ(tovrin::testing::read_file(outside / "secret.json"), "{\"secret\": true}");
    EXPECT_FALSE(fs::exists(outside / "new"));
    // Nor is it offered by the listing, which lists only what the reader opens.
    const Reply listed = call_mods_command(state, "list_mod_configs");
    ASSERT_TRUE(listed.ok) << listed.value.dump();
    EXPECT_EQ(listed.value, Json::array());
    // The refused saves leave nothing in the manager folder's "Temp Cache" either.
    EXPECT_FALSE(fs::exists(home.manager_dir() / "Temp Cache"));
}

TEST_F(ModConfigCommands, ALinkThatStaysInsideModConfigIsFollowed) {
    write_text(config / "real" / "a.yaml", "a: 1\n");
    // The link's target lies inside ModConfig, so a check that refused every link would break
    // this.
    fs::create_directory_symlink(config / "real", config / "alias");
    const Reply reply = read("alias/a.yaml");
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value["document"]["text"], "a: 1\n");
}

TEST_F(ModConfigCommands, AModConfigThatIsItselfALinkCounts) {
    fs::create_directories(outside / "configs");
    write_text(outside / "configs" / "a.json", "{}");
    // ModConfig itself leads elsewhere. The folder has to be resolved as well as the file, or each
    // path in it would seem to lie outside.
    fs::create_directory_symlink(outside / "configs", config);
    const Reply reply = save("a.json", "{\"b\": 1}");
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(tovrin::testing::read_file(outside / "configs" / "a.json"), "{\"b\": 1}");
}

}  // namespace
}  // namespace tovrin::app::testing
