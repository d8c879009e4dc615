// JSON text written straight is exactly the compact text of the JSON tree, for every kind of
// field, the shapes that go through the tree included.
#include "core/describe/json_text.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/json/json.h"
#include "sample_types.h"

namespace tovrin {
namespace {

using nlohmann::ordered_json;
using namespace sample;

template <class T>
void expect_same_text(const T& value) {
    EXPECT_EQ(to_json_text(value), json::write_compact(to_json(value)));
}

TEST(JsonText, IsTheTreesCompactTextForEveryShape) {
    Sample full;
    full.name = "quote \" slash \\ tab \t bell \x07 K\xC3\xA4se bad \xFF";
    full.enabled = true;
    full.offset = std::numeric_limits<std::int32_t>::min();
    full.count = 4294967295u;
    full.delta = -9007199254740993;
    full.size = 18446744073709551615ull;
    full.score = 1e100;
    full.note = "";
    full.limit = 7;
    full.points = {{1, 2}, {-3, 4}};
    full.counts = {{"b", 2}, {"a", 1}};
    full.pairs = {{"reg", 3}};
    full.colour = Colour::DarkBlue;
    full.target = Point{7, 8};
    full.extra = ordered_json::parse(R"({"z":1,"a":[true,null,0.1]})");
    full.change = Rename{"old", "new"};
    expect_same_text(full);
    expect_same_text(Sample{});  // empty optionals, the omitted one included

    Sample odd;
    odd.score = std::numeric_limits<double>::infinity();
    odd.colour = static_cast<Colour>(9);  // outside the description
    odd.change = Reset{};
    expect_same_text(odd);
    odd.score = -0.0;
    expect_same_text(odd);

    expect_same_text(Card{{"alpha", 12}, true});  // a flattened record
    expect_same_text(Stored{2, "light", "/f", ordered_json::parse(R"({"kept":[1]})")});
    expect_same_text(Tree{"root", {{"a", {}}, {"b", {{"c", {}}}}}});
    expect_same_text(std::vector<std::optional<Ping>>{Ping{}, std::nullopt});
}

}  // namespace
}  // namespace tovrin
