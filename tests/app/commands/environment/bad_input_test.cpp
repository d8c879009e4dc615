// Calls the bridge refuses before a command runs (a missing key, a wrong type, a number out of
// range, an unknown variant), each with its exact text and without touching the disk.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bridge/bridge_test_support.h"
#include "app/state/state_fixture.h"

namespace tovrin::app::testing {
namespace {

namespace fs = std::filesystem;

// One call and the whole text it must be refused with; the text is compared for equality, so a
// change of wording in the bridge or a command has to be repeated in the tables below.
struct Refusal {
    const char* command;
    Json args;
    std::string text;
};

// Runs each call in a fresh manager state of `home` and expects its refusal with the exact text
// (the bridge's own text, or the command's error message).
void expect_refusals(const TempHome& home, const std::vector<Refusal>& cases) {
    // All cases share this one state and run in table order. The home belongs to the caller, which
    // can therefore look at the disk once they have all run.
    auto state = home.state();
    for (const Refusal& c : cases) {
        const Reply reply = call(state, c.command, c.args);
        EXPECT_FALSE(reply.ok);
        // A refusal comes in two shapes: the bridge answers with a bare string, a command with an
        // object whose message holds the text. Taking either one lets the same helper serve both
        // tables.
        const Json text = reply.value.is_object() ? reply.value["message"] : reply.value;
        EXPECT_EQ(text, c.text) << c.command << " " << c.args.dump();
    }
}

TEST(BadInput, IsRefusedWithTheBridgesTextAndChangesNothing) {
    // Strings with a NUL inside are built with an explicit length, since the constructor would
    // otherwise stop at the NUL. "/tmp", the NUL and "/elsewhere" make 4 + 1 + 10 = 15, so a
    // changed literal needs a new count. The two refused backup counts lie just outside the
    // unsigned 32-bit range: -1 is one below zero, and 4294967296 is one above the largest value,
    // 4294967295.
    const std::vector<Refusal> cases = {
        {"set_close_after_launch", Json::object(),
         "invalid args `enabled` for command `set_close_after_launch`: command "
         "set_close_after_launch missing required key enabled"},
        {"set_close_after_launch",
         {{"enabled", "yes"}},
         "invalid args `enabled` for command `set_close_after_launch`: invalid type: string "
         "\"yes\", expected a boolean"},
        {"set_game_directory",
         {{"path", 5}},
         "invalid args `path` for command `set_game_directory`: invalid type: integer `5`, "
         "expected a string"},
        {"set_data_directory",
         {{"path", Json::array()}},
         "invalid args `path` for command `set_data_directory`: invalid type: sequence, expected "
         "a string"},
        {"set_custom_shortcut",
         {{"path", true}},
         "invalid args `path` for command `set_custom_shortcut`: invalid type: boolean `true`, "
         "expected a string"},
        {"move_manager_folder",
         {{"parent", 1.5}},
         "invalid args `parent` for command `move_manager_folder`: invalid type: floating point "
         "`1.5`, expected a string"},
        // The system would cut a path at a NUL and act on another folder.
        {"set_data_directory",
         {{"path", std::string("/tmp\0/elsewhere", 15)}},
         "invalid args `path` for command `set_data_directory`: a path cannot contain a NUL "
         "character"},
        {"set_game_directory",
         {{"path", std::string("game\0", 5)}},
         "invalid args `path` for command `set_game_directory`: a path cannot contain a NUL "
         "character"},
        {"set_custom_shortcut",
         {{"path", std::string("\0", 1)}},
         "invalid args `path` for command `set_custom_shortcut`: a path cannot contain a NUL "
         "character"},
        {"move_manager_folder",
         {{"parent", std::string("/tmp\0x", 6)}},
         "invalid args `parent` for command `move_manager_folder`: a path cannot contain a NUL "
         "character"},
        {"read_mod_config",
         {{"relativePath", std::string("a.json\0.yaml", 12)}},
         "invalid args `relativePath` for command `read_mod_config`: a path cannot contain a NUL "
         "character"},
        {"save_mod_config",
         {{"relativePath", std::string("a\0b.json", 8)}, {"text", "{}"}},
         "invalid args `relativePath` for command `save_mod_config`: a path cannot contain a NUL "
         "character"},
        {"update_more_preferences",
         {{"patch", {{"dataBackupLocation", std::string("/tmp\0/elsewhere", 15)}}}},
         "invalid args `patch` for command `update_more_preferences`: a path cannot contain a NUL "
         "character"},
        {"update_more_preferences", Json::object(),
         "invalid args `patch` for command `update_more_preferences`: command "
         "update_more_preferences missing required key patch"},
        {"update_more_preferences",
         {{"patch", {{"maxDataBackups", -1}}}},
         "invalid args `patch` for command `update_more_preferences`: invalid value: integer "
         "`-1`, expected u32"},
        {"update_more_preferences",
         {{"patch", {{"maxDataBackups", 4294967296}}}},
         "invalid args `patch` for command `update_more_preferences`: invalid value: integer "
         "`4294967296`, expected u32"},
        {"update_more_preferences",
         {{"patch", {{"theme", 3}}}},
         "invalid args `patch` for command `update_more_preferences`: invalid type: integer `3`, "
         "expected a string"},
        {"update_more_preferences",
         {{"patch", {{"verboseLogging", "true"}}}},
         "invalid args `patch` for command `update_more_preferences`: invalid type: string "
         "\"true\", expected a boolean"},
        {"change_profile",
         {{"change", {{"action", "copy"}, {"name", "A"}}}},
         "invalid args `change` for command `change_profile`: unknown variant `copy`, expected "
         "one of `switch`, `rename`, `delete`"},
        {"change_profile",
         {{"change", {{"action", "rename"}, {"from", "A"}}}},
         "invalid args `change` for command `change_profile`: missing field `to`"},
        {"change_profile",
         {{"change", {{"name", "A"}}}},
         "invalid args `change` for command `change_profile`: missing field `action`"},
        {"change_profile",
         {{"change", {{"action", "switch"}, {"name", nullptr}}}},
         "invalid args `change` for command `change_profile`: invalid type: null, expected a "
         "string"},
    };
    // The manager folder does not exist in a new home, so its absence after the whole table shows
    // that none of the calls saved anything.
    TempHome home;
    expect_refusals(home, cases);
    EXPECT_FALSE(fs::exists(home.manager_dir())) << "no call reached the disk";
}

// A folder given by a relative path would mean another folder from every working directory the
// manager starts in ("." exists here, so only the check refuses it).
TEST(BadInput, FoldersAreTakenOnlyAsFullPaths) {
    // The spaces around the dot in the backup location do not get it past the check. Moving the
    // manager folder reports the target it would have created, so "moved" appears as moved/tovrin.
    // The tilde is not expanded to the home folder, which leaves "~/moved" a relative path like
    // the others.
    const std::vector<Refusal> cases = {
        {"set_data_directory", {{"path", "."}}, "That folder isn't a full path."},
        {"set_data_directory", {{"path", "data"}}, "That folder isn't a full path."},
        {"set_game_directory", {{"path", "."}}, "That folder isn't a full path."},
        {"update_more_preferences",
         {{"patch", {{"dataBackupLocation", " . "}}}},
         "That folder isn't a full path."},
        {"move_manager_folder",
         {{"parent", "moved"}},
         "The folder wasn't moved: I/O error at moved/tovrin: That folder isn't a full path."},
        {"move_manager_folder",
         {{"parent", "~/moved"}},
         "The folder wasn't moved: I/O error at ~/moved/tovrin: That folder isn't a full path."},
    };
    TempHome home;
    expect_refusals(home, cases);
    EXPECT_FALSE(fs::exists(home.manager_dir())) << "nothing was saved or moved";
    // A relative target would be created under the working directory of the test process, outside
    // the temporary home, so it needs a check of its own.
    EXPECT_FALSE(fs::exists("moved"));
}

// An argument of any length is repeated in the answer and the log cut to a readable length.
TEST(BadInput, AnArgumentOfAnyLengthIsEchoedCut) {
    // 1 << 20 gives 1048576 characters, the number that the expected endings below are built on.
    const std::string huge(1 << 20, 'x');
    // Only the start and the end of each text are compared, because the middle is where the cut
    // falls.
    struct Case {
        std::string command;
        Json args;
        std::string starts, ends;
    };
    // The count in the answer is the length of the text that was cut, which can be more than the
    // argument. The unknown command name gives exactly 1048576. The type error adds 22 characters
    // before the value and 21 after it, so 1048576 + 43 = 1048619. The folder gains "/tovrin", so
    // 1048576 + 7 = 1048583.
    const std::vector<Case> cases = {
        {huge, Json::object(), "Command xxx", "x... (1048576 characters) not found"},
        {"set_close_after_launch",
         {{"enabled", huge}},
         "invalid args `enabled` for command `set_close_after_launch`: invalid type: string \"xxx",
         "x... (1048619 characters)"},
        {"move_manager_folder",
         {{"parent", huge}},
         "The folder wasn't moved: I/O error at xxx",
         "x... (1048583 characters): That folder isn't a full path."},
    };
    TempHome home;
    auto state = home.state();
    // The capture has to be in place before the first call, so that the lines logged by the calls
    // are there to measure afterwards.
    LogCapture log;
    for (const Case& c : cases) {
        const Reply reply = call(state, c.command, c.args);
        EXPECT_FALSE(reply.ok);
        const std::string text = reply.value.is_object() ? reply.value["message"] : reply.value;
        // The bound is far below the million characters sent and leaves room for the fixed wording
        // around the cut value, so it need not follow small changes to the cut length.
        EXPECT_LT(text.size(), 1000u);
        EXPECT_TRUE(text.starts_with(c.starts)) << text;
        EXPECT_TRUE(text.ends_with(c.ends)) << text;
    }
    // Log lines get a looser limit than answers, 2000 against 1000 characters, and a failure
    // prints only the first 300 so that the test output stays readable too.
    for (const std::string& line : log.lines())
        EXPECT_LT(line.size(), 2000u) << line.substr(0, 300);
}

// Numbers written with a point or an exponent are not whole numbers on the wire.
TEST(BadInput, ACountMustBeWrittenAsAWholeNumber) {
    TempHome home;
    auto state = home.state();
    // The values equal 2 and 100, but parsing them from text keeps them as floating point numbers,
    // as they would arrive in a real message. A C++ integer in their place would be accepted as a
    // count.
    for (const char* text : {"2.0", "1e2"}) {
        const Reply reply = call(state, "update_more_preferences",
                                 {{"patch", {{"maxDataBackups", Json::parse(text)}}}});
        EXPECT_FALSE(reply.ok) << text;
        EXPECT_TRUE(error_message_of(reply).starts_with(
            "invalid args `patch` for command `update_more_preferences`: "))
            << reply.value.dump();
    }
    // Neither refused count may leave a settings file behind, nor even the folder that would hold
    // it.
    EXPECT_FALSE(fs::exists(home.manager_dir()));
}

}  // namespace
}  // namespace tovrin::app::testing
