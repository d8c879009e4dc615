// The page bridge's admission of a message: our own origin only (scheme, host, no port, no user
// info), this run's token, a text naming a command.
#include "app/shell/call_admission.h"

#include <gtest/gtest.h>

namespace tovrin::shell {
namespace {

// Scheme and host match in any letter case and the path may be missing, but a written port is
// refused whatever its number: port 0 fails just as 8080 does. An empty host, an empty text and a
// null pointer all count as foreign, so a caller may pass on whatever address it holds.
TEST(CallAdmission, OnlyOurOwnOriginCounts) {
    struct Case {
        const char* uri;
        bool own;
    };
    const Case cases[] = {
        {"tovrin://localhost/index.html", true},
        {"TOVRIN://LocalHost/", true},
        {"tovrin://localhost", true},
        {"tovrin://localhost:8080/index.html", false},  // another port
        {"tovrin://localhost:0/", false},
        {"tovrin://user@localhost/index.html", false},  // user info
        {"tovrin://user:pw@localhost/", false},
        {"tovrin://localhost.evil.example/", false},  // another host
        {"tovrin://127.0.0.1/", false},
        {"tovrin:///index.html", false},
        {"http://localhost/index.html", false},  // another scheme
        {"about:blank", false},
        {"not a uri at all", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_own_origin_uri(c.uri), c.own) << (c.uri ? c.uri : "(null)");
    }
}

// Each refused row breaks one condition and keeps the others sound, so the refusal text shows
// which check answered. The row "not json" carries neither token nor command and gets the token
// refusal, which means the token is judged before the command. A token of the wrong type (7) is
// refused like a forged one.
TEST(CallAdmission, RefusesWhatDidNotComeFromOurPage) {
    const char* own = "tovrin://localhost/index.html";
    struct Case {
        std::optional<std::string> message;
        const char* page;
        // Must not be null, because the loop reads its first character to choose the branch.
        const char* refusal;  // empty when admitted
    };
    const Case cases[] = {
        {R"({"token":"t0k","cmd":"list_mods","args":{"a":1}})", own, ""},
        {std::nullopt, own, "the message is not a text"},
        {R"({"cmd":"list_mods"})", own, "it carries no valid call token"},
        {R"({"token":"forged","cmd":"list_mods"})", own, "it carries no valid call token"},
        {R"({"token":7,"cmd":"list_mods"})", own, "it carries no valid call token"},
        {"not json", own, "it carries no valid call token"},
        {R"({"token":"t0k","cmd":"list_mods"})", "https://example.org/",
         "the window does not show the manager's page"},
        {R"({"token":"t0k","cmd":"list_mods"})", "tovrin://localhost:1/",
         "the window does not show the manager's page"},
        {R"({"token":"t0k","cmd":"list_mods"})", nullptr,
         "the window does not show the manager's page"},
        {R"({"token":"t0k"})", own, "it names no command"},
        {R"({"token":"t0k","cmd":["list_mods"]})", own, "it names no command"},
    };
    for (const Case& c : cases) {
        // The run's own token is "t0k" for the whole table; the rows vary only the message and the
        // page address.
        const auto admitted = admit_page_message(c.message, "t0k", c.page);
        const std::string label = c.message.value_or("(not a text)");
        if (*c.refusal == '\0') {
            // A failed ASSERT leaves the whole test, so the name and arguments are not read from a
            // refused result, and later rows do not run.
            ASSERT_TRUE(admitted.ok()) << label << ": " << admitted.error();
            EXPECT_EQ(admitted->name, "list_mods");
            EXPECT_EQ(admitted->args, (nlohmann::ordered_json{{"a", 1}}));
        } else {
            ASSERT_FALSE(admitted.ok()) << label;
            EXPECT_EQ(admitted.error(), c.refusal) << label;
        }
    }
    // Without a token of its own the shell admits nothing.
    EXPECT_FALSE(admit_page_message(R"({"token":"","cmd":"x"})", "", own).ok());
    // A call without arguments gets an empty object.
    EXPECT_EQ(admit_page_message(R"({"token":"t0k","cmd":"x"})", "t0k", own)->args,
              nlohmann::ordered_json::object());
}

}  // namespace
}  // namespace tovrin::shell
