#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/json.h"
#include "core/json/member_runs.h"

namespace tovrin::json {
namespace {

std::string joined(const std::vector<std::string_view>& runs) {
    std::string text = "{";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i > 0) text += ',';
        text += runs[i];
    }
    return text + "}";
}

// Strings that hold what the cutter must not take for structure: brackets, commas, escaped quotes
// and a backslash right before the closing quote.
constexpr std::string_view kTricky =
    R"( {"a": {"n": "x,}{]["}, "b\"c": [1, {"d": "\\"}, "e\\\"f,"],)"
    R"( "g": "", "h": {"i": [[], {}]}, "j": "tail\\\\"} )";

TEST(ObjectMemberRuns, CutsBetweenWholeMembersOnly) {
    const Json whole = *parse_json(kTricky);
    for (const std::size_t run_bytes : {std::size_t{0}, std::size_t{5}, std::size_t{30}, std::size_t{1000}}) {
        SCOPED_TRACE(run_bytes);
        const auto runs = object_member_runs(kTricky, run_bytes);
        ASSERT_TRUE(runs);
        if (run_bytes == 0) {
            EXPECT_EQ(runs->size(), 5u);  // each member a run of its own
        } else if (run_bytes == 1000) {
            EXPECT_EQ(runs->size(), 1u);
        }
        // Every run reads as an object of its own, and together they are the document.
        Json merged = Json::object();
        for (const auto run : *runs) {
            const auto part = parse_json("{" + std::string(run) + "}");
            ASSERT_TRUE(part) << run;
            merged.update(*part);
        }
        EXPECT_EQ(merged, whole);
        EXPECT_EQ(*parse_json(joined(*runs)), whole);
    }
}

TEST(ObjectMemberRuns, RefusesWhatIsNotOneObjectWithMembers) {
    for (const std::string_view text : {
             "",
             "  ",
             "{}",
             " { } ",
             "[1,2]",
             "\xEF\xBB\xBF{\"a\":1}",  // a byte-order mark is not white space
             "{\"a\":1} x",
             "{\"a\":1}}",
             "{\"a\":1]",
             "{\"a\":[1}",
             "{\"a\":\"open}",
             "{\"a\":1,}",
             "{,\"a\":1}",
             "{\"a\":1,,\"b\":2}",
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(object_member_runs(text, 0));
    }
}

}  // namespace
}  // namespace tovrin::json
