// The piecewise object reader against the whole-text reader: for every text, reading it in runs
// (as small as one element, so every cut is met) gives the same members and elements as one
// Document of it, or gives up where the whole text is no valid object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/document.h"
#include "core/json/piecewise_object.h"
#include "support/temp_dir.h"

namespace tovrin::json {
namespace {


// The members in text order, the long array as one member holding all its elements.
struct Visited {
    PiecewiseOutcome outcome = PiecewiseOutcome::NotRead;
    Json members = Json::object();
};

PiecewiseVisitor collecting(Visited& visited, std::vector<Json>& slots, std::size_t run_bytes) {
    PiecewiseVisitor visitor;
    visitor.array_key = "data";
    visitor.duplicates = json::DuplicateKeys::Reject;
    visitor.run_bytes = run_bytes;
    visitor.runs_at_once = slots.size();
    visitor.member = [&visited](std::string_view key, json::Value value) {
        visited.members[std::string(key)] = value.to_tree();
        return true;
    };
    visitor.elements = [&slots](std::size_t slot, json::Value elements, std::size_t) {
        slots[slot] = elements.to_tree();
        return true;
    };
    visitor.runs_done = [&visited, &slots](std::size_t count) {
        Json& list = visited.members["data"];
        if (!list.is_array()) list = Json::array();
        for (std::size_t i = 0; i < count; ++i)
            for (auto& element : slots[i]) list.push_back(std::move(element));
        return true;
    };
    return visitor;
}

TEST(PiecewiseObject, ReadsExactlyWhatTheWholeTextHolds) {
    std::string deep_member = "{\"fetchedMs\":1,\"data\":[";
    std::string too_deep = deep_member;
    // The whole text's bound counts the root object and the list around each element.
    for (std::size_t i = 0; i + 2 < json::max_nesting_depth; ++i) deep_member += '[';
    for (std::size_t i = 0; i + 1 < json::max_nesting_depth; ++i) too_deep += '[';
    deep_member += std::string(json::max_nesting_depth - 2, ']') + "]}";
    too_deep += std::string(json::max_nesting_depth - 1, ']') + "]}";

    const std::string texts[] = {
        R"({"fetchedMs":1,"data":[{"a":1},{"b":"x,]}"},[1,[2]],"s\"]",null]})",
        " \n{ \"d\\u0061ta\" : [ 1 , 2 ] , \"fetchedMs\" : -0 , \"more\" : {\"x\":[]} } \r\n",
        R"({"data":[],"fetchedMs":1})",
        R"({"data":{"not":"a list"},"fetchedMs":1})",
        R"({})",
        deep_member,
        // Damaged: each is refused whole and must be refused in pieces.
        too_deep,
        R"({"fetchedMs":1,"data":[1,]})",
        R"({"fetchedMs":1,"data":[1,,2]})",
        R"({"fetchedMs":1,"data":[,1]})",
        R"({"fetchedMs":1,"data":[1 2]})",
        R"({"fetchedMs":1,"data":[{"a":1,"a":2}]})",
        R"({"fetchedMs":1,"data":[{"a":1]}]})",
        R"({"fetchedMs":1,"data":[1]]})",
        R"({"fetchedMs":,"data":[]})",
        R"({"fetchedMs":1,"data":[]})" "x",
        R"({"fetchedMs":1,"data":[]} {})",
        R"({"fetchedMs":1 "data":[]})",
        R"({"fetchedMs":1,"data":["open]})",
        "{\"fetchedMs\":1,\"data\":[\"\xC3\"]}",
        "{\"fetchedMs\":1,\"data\":[\"tab\there\"]}",
        "\xEF\xBB\xBF{\"fetchedMs\":1,\"data\":[]}",
        R"({"fetchedMs":1,"data":[1])",
        R"({"fetchedMs":1,"fetchedMs":2,"data":[]})",
        R"({fetchedMs:1,"data":[]})",
        R"([1,2])",
        "",
    };
    testing::TempDir dir;
    for (const auto& text : texts) {
        const auto whole = json::Document::parse(text, json::DuplicateKeys::Reject);
        const bool object = whole && whole->root().is_object();
        dir.write("text.json", text);
        for (const std::size_t run_bytes : {std::size_t{1}, std::size_t{8}, std::size_t{1} << 20}) {
            // One run at a time, and three side by side.
            std::vector<Json> one(1);
            std::vector<Json> three(3);
            Visited in_memory;
            in_memory.outcome = read_piecewise(text, collecting(in_memory, one, run_bytes));
            Visited from_file;
            from_file.outcome =
                read_file_piecewise(dir / "text.json", collecting(from_file, three, run_bytes));
            for (const Visited* visited : {&in_memory, &from_file}) {
                ASSERT_EQ(visited->outcome == PiecewiseOutcome::Read, object)
                    << text << " in runs of " << run_bytes;
                if (object) {
                    EXPECT_EQ(visited->members, whole->root().to_tree()) << text;
                }
            }
        }
    }
}

TEST(PiecewiseObject, AVisitorStopsTheRead) {
    PiecewiseVisitor visitor;
    visitor.array_key = "data";
    visitor.run_bytes = 1;
    int runs = 0;
    visitor.member = [](std::string_view, json::Value) { return true; };
    visitor.elements = [&runs](std::size_t, json::Value, std::size_t) { return ++runs < 2; };
    visitor.runs_done = [](std::size_t) { return true; };
    EXPECT_EQ(read_piecewise(R"({"data":[1,2,3,4]})", visitor), PiecewiseOutcome::Stopped);
    EXPECT_EQ(runs, 2);
    visitor.member = [](std::string_view key, json::Value) { return key != "stop"; };
    EXPECT_EQ(read_piecewise(R"({"stop":1,"data":[]})", visitor), PiecewiseOutcome::Stopped);
}

}  // namespace
}  // namespace tovrin::json
