/*
 * Checks the scripts handed to the page: the shell script filled with the run's token and a flag,
 * and the calls that deliver events.
 */
#include "app/shell/page_script.h"

#include <gtest/gtest.h>

namespace tovrin::shell {
namespace {

TEST(PageScriptTest, CallTokensAreFreshRandomHex) {
    const std::string a = new_call_token();
    const std::string b = new_call_token();
    EXPECT_EQ(a.size(), 32u);
    // Together with the length this means 32 lowercase hex digits, which also need no escaping
    // inside a script string.
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
}

TEST(PageScriptTest, TheShellScriptCarriesThisRunsTokenAndNothingUnfilled) {
    const std::string script = page_shell_script("0123456789abcdef0123456789abcdef", true);
    EXPECT_NE(script.find("var token = \"0123456789abcdef0123456789abcdef\";"), std::string::npos);
    EXPECT_NE(script.find("\"tovrin://drag-drop\""), std::string::npos);
    EXPECT_NE(script.find("if (true)"), std::string::npos);
    // A remaining '@' is taken for an unfilled placeholder, so the script's text must not use that
    // character for anything else.
    EXPECT_EQ(script.find('@'), std::string::npos);
    EXPECT_NE(page_shell_script("x", false).find("if (false)"), std::string::npos);
}

TEST(PageScriptTest, EventNamesAreQuotedAsJavaScriptStrings) {
    EXPECT_EQ(event_delivery_script("mods-changed", "{\"reason\":\"scan\"}"),
              "window.__TOVRIN_SHELL_DELIVER__&&window.__TOVRIN_SHELL_DELIVER__(\"mods-changed\","
              "{\"reason\":\"scan\"});");
    // The quotes in the name come out as \" and stay inside the string, while the payload null is
    // inserted as it stands, unquoted.
    const std::string odd = event_delivery_script("a\"); alert(1); (\"", "null");
    EXPECT_NE(odd.find("(\"a\\\"); alert(1); (\\\"\",null);"), std::string::npos) << odd;
}

}  // namespace
}  // namespace tovrin::shell
