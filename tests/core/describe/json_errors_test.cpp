/*
 * Checks the exact error text that `from_json` gives when JSON does not fit the C++ type asked
 * for. Each test is a table of JSON text, a reader bound to one target type and the expected
 * message, and `expect_errors` parses the text, runs the reader and compares. The tables go from
 * single values through containers and records to tagged unions, with the sample types supplying
 * the last two. Because whole messages are compared, any change of wording in the reader shows up
 * here.
 */
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/describe/json.h"
#include "sample_types.h"

namespace tovrin {
namespace {

using nlohmann::ordered_json;
using namespace sample;

// Every instance has the same signature whatever `T` is, so readers for different types can sit in
// one table. A read that succeeds returns a marker text, which then fails the comparison instead
// of passing unnoticed.
template <class T>
std::string read_error(const ordered_json& json) {
    auto result = from_json<T>(json);
    return result.ok() ? "(read without error)" : result.error();
}

struct Case {
    std::string json;
    std::function<std::string(const ordered_json&)> read;
    std::string error;
};

// The text must be valid JSON, since a syntax error would throw from `parse` before the reader
// runs. A mismatch does not stop the loop, and the JSON is printed to tell which case failed.
void expect_errors(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(c.read(ordered_json::parse(c.json)), c.error) << c.json;
    }
}

// A value of the wrong kind is an "invalid type"; an integer outside the target's range is an
// "invalid value". The limits are tested one step past the edge: 4294967296 is 2^32, one more than
// u32 holds, and -2147483649 is one below the lowest i32. Strings are quoted back with their
// escapes, and an optional reports the type it wraps.
TEST(DescribeJsonErrors, PrimitivesOfTheWrongTypeOrRange) {
    expect_errors({
        {R"("x")", read_error<bool>, R"(invalid type: string "x", expected a boolean)"},
        {R"("say \"hi\"\n\t\\")", read_error<bool>,
         R"(invalid type: string "say \"hi\"\n\t\\", expected a boolean)"},
        {"null", read_error<std::string>, "invalid type: null, expected a string"},
        {"[]", read_error<std::string>, "invalid type: sequence, expected a string"},
        {"-1", read_error<std::uint32_t>, "invalid value: integer `-1`, expected u32"},
        {"4294967296", read_error<std::uint32_t>,
         "invalid value: integer `4294967296`, expected u32"},
        {"1.5", read_error<std::uint32_t>, "invalid type: floating point `1.5`, expected u32"},
        // A whole number written with a point or an exponent is not an integer.
        {"2.0", read_error<std::uint32_t>, "invalid type: floating point `2.0`, expected u32"},
        {"1e3", read_error<std::uint32_t>, "invalid type: floating point `1000.0`, expected u32"},
        {"true", read_error<std::uint32_t>, "invalid type: boolean `true`, expected u32"},
        {"2147483648", read_error<std::int32_t>,
         "invalid value: integer `2147483648`, expected i32"},
        {"-2147483649", read_error<std::int32_t>,
         "invalid value: integer `-2147483649`, expected i32"},
        {"18446744073709551615", read_error<std::int64_t>,
         "invalid value: integer `18446744073709551615`, expected i64"},
        {"-1", read_error<std::uint64_t>, "invalid value: integer `-1`, expected u64"},
        {R"("1")", read_error<double>, R"(invalid type: string "1", expected f64)"},
        {R"("x")", read_error<std::optional<std::uint32_t>>,
         R"(invalid type: string "x", expected u32)"},
    });
}

// The message names the element that failed, with no index or key to place it: in {"a": 1, "b":
// -5} the first entry reads well and only `-5` is reported. A pair must have exactly two elements,
// so both one and three are length errors, while [1, 1] has the right length and fails on its
// first element.
TEST(DescribeJsonErrors, ContainersReportTheInnermostProblem) {
    expect_errors({
        {"{}", read_error<std::vector<std::string>>, "invalid type: map, expected a sequence"},
        {R"(["a", 1])", read_error<std::vector<std::string>>,
         "invalid type: integer `1`, expected a string"},
        {"[]", read_error<std::map<std::string, std::uint32_t>>,
         "invalid type: sequence, expected a map"},
        {R"({"a": 1, "b": -5})", read_error<std::map<std::string, std::uint32_t>>,
         "invalid value: integer `-5`, expected u32"},
        {R"("a")", read_error<std::pair<std::string, std::uint32_t>>,
         R"(invalid type: string "a", expected a tuple of size 2)"},
        {R"(["a"])", read_error<std::pair<std::string, std::uint32_t>>,
         "invalid length 1, expected a tuple of size 2"},
        {R"(["a", 1, 2])", read_error<std::pair<std::string, std::uint32_t>>,
         "invalid length 3, expected a tuple of size 2"},
        {R"([1, 1])", read_error<std::pair<std::string, std::uint32_t>>,
         "invalid type: integer `1`, expected a string"},
        {R"([{"x": 1, "y": 2}, {"x": 1, "y": null}])", read_error<std::vector<Point>>,
         "invalid type: null, expected i32"},
    });
}

// Missing fields go by their JSON name, as in `modId`. For Stored, a bad member is reported
// although the other is left out, so that absence does not hide it. Variant names are
// case-sensitive, which makes "Red" unknown, and the list of choices is worded by its length: one
// name alone, two joined by "or", and "one of" before the three in Change.
TEST(DescribeJsonErrors, RecordsAndEnumerations) {
    expect_errors({
        {"[1, 2]", read_error<Point>, "invalid type: sequence, expected struct Point"},
        {"null", read_error<Point>, "invalid type: null, expected struct Point"},
        {R"({"x": 1})", read_error<Point>, "missing field `y`"},
        {R"({"x": 1, "y": "2"})", read_error<Point>, R"(invalid type: string "2", expected i32)"},
        {R"({"installed": true})", read_error<Card>, "missing field `modId`"},
        {"[]", read_error<Stored>, "invalid type: sequence, expected struct Stored"},
        {R"({"version": -1})", read_error<Stored>, "invalid value: integer `-1`, expected u32"},
        {R"({"theme": null})", read_error<Stored>, "invalid type: null, expected a string"},
        {R"("green")", read_error<Colour>, "unknown variant `green`, expected `red` or `darkBlue`"},
        {R"("Red")", read_error<Colour>, "unknown variant `Red`, expected `red` or `darkBlue`"},
        {R"("two")", read_error<Only>, "unknown variant `two`, expected `one`"},
        {"3", read_error<Colour>, "invalid type: integer `3`, expected a string"},
        {"false", read_error<Ping>, "invalid type: boolean `false`, expected unit struct Ping"},
    });
}

// The `action` member picks the variant, so it has to be present, a string and a known name before
// the variant's own fields matter. {"from": "a", "to": "b"} has all that a rename needs, yet fails
// for want of the tag; once "rename" is recognised, a missing `to` is reported just as in a plain
// record.
TEST(DescribeJsonErrors, TaggedUnions) {
    expect_errors({
        {R"("rename")", read_error<Change>,
         R"(invalid type: string "rename", expected internally tagged enum Change)"},
        {R"({"from": "a", "to": "b"})", read_error<Change>, "missing field `action`"},
        {R"({"action": 1})", read_error<Change>,
         "invalid type: integer `1`, expected variant identifier"},
        {R"({"action": "move"})", read_error<Change>,
         "unknown variant `move`, expected one of `rename`, `remove`, `reset`"},
        {R"({"action": "rename", "from": "a"})", read_error<Change>, "missing field `to`"},
        {R"({"action": "remove", "name": false})", read_error<Change>,
         "invalid type: boolean `false`, expected a string"},
    });
}

}  // namespace
}  // namespace tovrin
