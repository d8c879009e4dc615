/*
 * Checks one lookup, trimmed_json_string_field: it returns a member's text without the white space
 * around it, and nullopt when the member is missing, is not a string or is blank once trimmed.
 */
#include <gtest/gtest.h>

#include "core/json/json.h"

namespace tovrin::json {
namespace {

TEST(TrimmedJsonStringField, TrimsUnicodeWhiteSpaceAndSkipsWhatIsNotText) {
    const Json object = *parse_json(R"({
        "padded": "  Default Profile \t",
        "wide": "\u3000\u00a0name\u2029",
        "blank": " \n ",
        "empty": "",
        "number": 5,
        "null": null
    })");
    EXPECT_EQ(trimmed_json_string_field(object, "padded"), "Default Profile");
    EXPECT_EQ(trimmed_json_string_field(object, "wide"), "name");
    EXPECT_EQ(trimmed_json_string_field(object, "blank"), std::nullopt);
    EXPECT_EQ(trimmed_json_string_field(object, "empty"), std::nullopt);
    EXPECT_EQ(trimmed_json_string_field(object, "number"), std::nullopt);
    EXPECT_EQ(trimmed_json_string_field(object, "null"), std::nullopt);
    EXPECT_EQ(trimmed_json_string_field(object, "missing"), std::nullopt);
    EXPECT_EQ(trimmed_json_string_field(object, "Padded"), std::nullopt);  // keys match exactly
    EXPECT_EQ(trimmed_json_string_field(Json::array({"padded"}), "padded"), std::nullopt);
}

}  // namespace
}  // namespace tovrin::json
