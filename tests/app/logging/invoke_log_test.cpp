/*
 * The text and level of a logged command call are checked first by calling the functions directly,
 * then by sending calls through a real logger. For the second kind, logged_messages installs a
 * logger that writes to a captured file, makes the calls and returns the message part of each
 * line. Running the same calls with detailed logging off and on shows which of them the level
 * holds back.
 */
#include "app/logging/invoke_log.h"

#include <sstream>

#include <gtest/gtest.h>

#include "app/logging/log.h"
#include "app/logging/logger.h"
#include "logging_test_support.h"

namespace tovrin::log {
namespace {

using json = nlohmann::ordered_json;
using testing::CapturedOutput;
using tovrin::testing::TempDir;

// Repeats a whole piece of text, which std::string's count constructor cannot do for a character
// of several bytes.
std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(InvokeLog, ArgumentTextRedactsFreeTextsAndCutsAt600Characters) {
    const std::string emoji = "\U0001F600";
    struct Case {
        const char* name;
        json args;
        std::string logged;
    };
    // Strings under description, notes, comment and text are replaced by their length at any
    // depth, with the key's case mattering. An object under such a key is left whole, inner texts
    // included. For the cut, {"a":""} takes 8 characters, so 592 more make exactly 600. With 593
    // the total is 601: the closing brace is dropped and the full length noted. Each emoji counts
    // as one character in this, though it takes four bytes.
    const Case cases[] = {
        {"empty object", json::object(), "{}"},
        {"key order kept", json::parse(R"({"z":1,"a":[true,null],"m":{"b":"x"}})"),
         R"({"z":1,"a":[true,null],"m":{"b":"x"}})"},
        {"long description", json{{"modId", "abc"}, {"description", std::string(2000, 'd')}},
         R"({"modId":"abc","description":"<2000 characters>"})"},
        {"empty notes", json{{"notes", ""}}, R"({"notes":"<0 characters>"})"},
        {"characters, not bytes", json{{"comment", emoji + "é"}},
         R"({"comment":"<2 characters>"})"},
        {"description object left whole",
         json::parse(R"({"description":{"text":"kept","comment":"kept too"}})"),
         R"({"description":{"text":"kept","comment":"kept too"}})"},
        {"non-string text left", json{{"text", 5}}, R"({"text":5})"},
        {"nested in arrays and objects",
         json::parse(R"({"list":[{"text":"abc"},{"entry":{"notes":"xy"}}],"Text":"case matters"})"),
         R"({"list":[{"text":"<3 characters>"},{"entry":{"notes":"<2 characters>"}}],"Text":"case matters"})"},
        {"exactly 600 characters", json{{"a", std::string(592, 'x')}},
         R"({"a":")" + std::string(592, 'x') + R"("})"},
        {"601 characters", json{{"a", std::string(593, 'x')}},
         R"({"a":")" + std::string(593, 'x') + R"("... (601 characters))"},
        {"characters outside the basic plane count once", json{{"a", repeated(emoji, 593)}},
         R"({"a":")" + repeated(emoji, 593) + R"("... (601 characters))"},
        {"secrets masked", json{{"url", "https://h/v1/token?key=AIza"}},
         R"({"url":"https://h/v1/token?key=<redacted>"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(invoke_argument_text(c.args), c.logged) << c.name;
    // Raw arguments are described by their size alone; their content is not passed in.
    EXPECT_EQ(invoke_raw_argument_text(12), "<12 bytes>");
}

TEST(InvokeLog, ALongDescriptionIsRedactedBeforeTheCut) {
    const json args = {{"description", std::string(2000, 'd')}, {"other", std::string(700, 'o')}};
    const auto text = invoke_argument_text(args);
    // The first 35 characters run through the comma after the redacted description. The other
    // entry adds 710 and the closing brace 1, so the full text has 746. Had the cut come first,
    // the count would include the 2000 characters of the description.
    EXPECT_EQ(text.substr(0, 35), R"({"description":"<2000 characters>",)");
    EXPECT_EQ(text.substr(600), "... (746 characters)");
}

TEST(InvokeLog, LevelPerCommand) {
    EXPECT_EQ(invoke_log_level("list_mods"), Level::Debug);
    EXPECT_EQ(invoke_log_level("get_environment"), Level::Debug);
    EXPECT_EQ(invoke_log_level("cancel_launch"), Level::Debug);
    EXPECT_EQ(invoke_log_level("install_mod"), Level::Info);
    // An unknown name falls back to Info, and so does a known one in another case, because names
    // are matched exactly.
    EXPECT_EQ(invoke_log_level("no_such_command"), Level::Info);
    EXPECT_EQ(invoke_log_level("List_mods"), Level::Info);
}

class InvokeLogOutput : public ::testing::Test {
protected:
    // The calls are made with a fresh logger whose filter depends on `detailed`. What comes back
    // is the messages in the order they were written, without time, level and target.
    std::vector<std::string> logged_messages(bool detailed, auto&& calls) {
        // The counter gives each run its own file, so a second run in the same test does not read
        // the first one's lines.
        CapturedOutput console{temp / ("stdout" + std::to_string(++runs) + ".txt")};
        LoggerOptions options;
        options.console_fd = console.fd();
        options.filter = LevelFilter::for_detailed_logging(detailed);
        Logger logger(options);
        {
            // The logger is installed for this block only, so it is no longer the process-wide one
            // when its output is read and when it is destroyed.
            ScopedInstalledLogger installed(logger);
            calls();
        }
        std::vector<std::string> messages;
        std::istringstream in(console.text());
        // The message starts after the first colon followed by a blank. The colons in the time and
        // in a target such as tovrin_app::logging have no blank after them, so they do not end the
        // prefix early.
        for (std::string line; std::getline(in, line);)
            messages.push_back(line.substr(line.find(": ") + 2));
        return messages;
    }
    TempDir temp;
    int runs = 0;
};

TEST_F(InvokeLogOutput, DebugCallsShowOnlyWithDetailedLoggingAndPluginCallsNever) {
    // The raw plugin call is made at Info, which would pass both filters. Its absence from both
    // lists shows that plugin calls are dropped by name and not by level.
    const auto calls = [] {
        log_invoke("list_mods", json::object());
        log_invoke("plugin:dialog|open", json{{"multiple", false}});
        log_invoke("install_mod", json{{"modId", 7}});
        log_invoke_raw("plugin:fs|write", 3, Level::Info);
        log_invoke_raw("import_modlist", 42, Level::Info);
    };
    EXPECT_EQ(logged_messages(false, calls),
              (std::vector<std::string>{R"(Command install_mod {"modId":7})",
                                        "Command import_modlist <42 bytes>"}));
    EXPECT_EQ(
        logged_messages(true, calls),
        (std::vector<std::string>{"Command list_mods {}", R"(Command install_mod {"modId":7})",
                                  "Command import_modlist <42 bytes>"}));
}

TEST_F(InvokeLogOutput, TheLevelFromTheCommandTableWins) {
    // Both levels are the reverse of what the names alone would give: list_mods shows although it
    // is normally Debug, and install_mod is held back although it is normally Info.
    const auto messages = logged_messages(false, [] {
        log_invoke("list_mods", json::object(), Level::Info);
        log_invoke("install_mod", json::object(), Level::Debug);
    });
    EXPECT_EQ(messages, std::vector<std::string>{"Command list_mods {}"});
    EXPECT_EQ(log_invoke_line("list_mods", json::object()), "Command list_mods {}");
}

}  // namespace
}  // namespace tovrin::log
