/*
 * Holds Document::parse to the results of the strict reader, parse_json, by reading the same text
 * with both and comparing one string made from each outcome. The texts are a fixed list of corner
 * cases, then thousands of randomly edited copies of one sample. Two further tests look at what
 * that comparison cannot show: whether a text was read onto the tape, and whether a Value answers
 * alike over a Document and over a plain tree.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/document.h"
#include "core/json/json.h"

namespace tovrin::json {
namespace {

// What a read gave, in a form that tells -0 from 0 and integers from doubles (the compact
// writer keeps a point in every double), or the error with its place.
std::string outcome_of_tree(const Result<Json, JsonError>& read) {
    return read ? "value " + write_compact(*read) : "error " + read.error().text();
}

// The document is turned into a tree first, so that both sides go through the same writer and can
// be compared as strings.
std::string outcome_of_document(const Result<Document, JsonError>& read) {
    return read ? "value " + write_compact(read->root().to_tree()) : "error " + read.error().text();
}

void expect_same_as_strict_reader(const std::string& text, DuplicateKeys duplicates) {
    EXPECT_EQ(outcome_of_document(Document::parse(text, duplicates)),
              outcome_of_tree(parse_json(text, duplicates)))
        << "text: " << text;
}

std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonDocument, AcceptsRefusesAndReadsExactlyAsTheStrictReader) {
    // 18446744073709551615 and -9223372036854775808 are the ends of the 64-bit integer ranges, and
    // each is followed by its neighbour just outside. The long object has 17 distinct keys, `a` to
    // `q`, before `a` comes again, and the nested arrays step through 511, 512 and 513 levels one
    // at a time.
    const std::vector<std::string> texts = {
        R"({"z":[1,-2,3.5,1e2,true,false,null],"a":{"":"\u00e9\/\n"}})",
        "-0", "[-0]", "[-0.0,-0e1,0,-1]", "{\"a\":-0}", "\"-0\"",
        "18446744073709551615", "18446744073709551616", "-9223372036854775808",
        "-9223372036854775809", "1e400", "1e-400", "-1e-400", "0.1e-320",
        "\"\\ud83d\\ude00\"", "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"",
        "\"a\\u0000b\"", "\"a\x7f\"", "\"a\x01\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"", "\"\xEF\xBF\xBE\"", "\xEF\xBB\xBF[1]", " \t\r\n[1] \r\n",
        "\x0b[1]", "", " ", "[1] x", "[1,]", "{\"a\":1,}", "{a:1}", "1.", "01", "[01]",
        "{\"a\" 1}", "[1 2]", "nul", "truex", "[true,", "{\"a\":", "\"abc",
        "{\"a\":1,\"a\":2,\"b\":3}", "{\"k\":{\"x\":1,\"y\":2,\"x\":3}}",
        "{\"a\":1,\"b\":2,\"c\":3,\"d\":4,\"e\":5,\"f\":6,\"g\":7,\"h\":8,\"i\":9,"
        "\"j\":10,\"k\":11,\"l\":12,\"m\":13,\"n\":14,\"o\":15,\"p\":16,\"q\":17,\"a\":18}",
        nested(511), nested(512), nested(513), nested(600),
    };
    for (const std::string& text : texts) {
        // A repeated key is a value under one rule and an error under the other, so each text is
        // compared under both.
        expect_same_as_strict_reader(text, DuplicateKeys::KeepLast);
        expect_same_as_strict_reader(text, DuplicateKeys::Reject);
    }
}

TEST(JsonDocument, CommonTextsAreReadOnTheTape) {
    for (const char* text : {"{\"mods\":[{\"id\":1,\"name\":\"A\"}]}", "[0,-1,2.5,\"2024-01-05\",-0.5]", "1"}) {
        const auto read = Document::parse(text);
        ASSERT_TRUE(read.ok()) << text;
        EXPECT_TRUE(read->on_tape()) << text;
    }
}

TEST(JsonDocument, ValuesAnswerAsTheirTree) {
    const std::string text =
        R"({"n":null,"t":true,"i":-5,"u":7,"d":2.5,"s":"h\u00e9","a":[1,[2],{}],"o":{"x":"y"}})";
    const auto document = Document::parse(text);
    ASSERT_TRUE(document.ok());
    const auto tree = parse_json(text);
    ASSERT_TRUE(tree.ok());
    for (const Value root : {document->root(), Value(*tree)}) {
        EXPECT_TRUE(root.is_object());
        EXPECT_EQ(root.size(), 8u);
        EXPECT_TRUE(root.find("n")->is_null());
        EXPECT_TRUE(root.find("t")->get_boolean());
        // The sign picks the kind: -5 is Integer, while 7, written without a minus, is Unsigned.
        EXPECT_EQ(root.find("i")->kind(), Value::Kind::Integer);
        EXPECT_EQ(root.find("i")->get_int64(), -5);
        EXPECT_EQ(root.find("u")->kind(), Value::Kind::Unsigned);
        EXPECT_EQ(root.find("u")->get_uint64(), 7u);
        EXPECT_EQ(root.find("d")->get_double(), 2.5);
        EXPECT_EQ(root.find("s")->get_string(), "h\xC3\xA9");
        EXPECT_FALSE(root.find("missing"));
        const Value array = *root.find("a");
        EXPECT_EQ(array.size(), 3u);
        EXPECT_EQ(array.at(1).at(0).get_uint64(), 2u);
        std::vector<std::string> kinds;
        for (const Value element : array.elements())
            kinds.push_back(element.is_array() ? "array" : element.is_object() ? "object" : "other");
        EXPECT_EQ(kinds, (std::vector<std::string>{"other", "array", "object"}));
        std::vector<std::string> keys;
        for (const Value::Member& member : root.members()) keys.emplace_back(member.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"n", "t", "i", "u", "d", "s", "a", "o"}));
        EXPECT_EQ(root.find("o")->find("x")->get_string(), "y");
        // A string has no elements: its size is 0 although its text is not empty, and its range
        // ends where it begins.
        EXPECT_EQ(root.find("s")->size(), 0u);
        EXPECT_TRUE(root.find("s")->elements().begin() == root.find("s")->elements().end());
    }
}

// Damaged copies of a realistic document: every one must read as the strict reader reads it.
TEST(JsonDocument, RandomlyDamagedTextsReadAsTheStrictReaderReadsThem) {
    const std::string sample =
        R"({"statuscode":"200","mods":[{"modid":12,"name":"Caf\u00e9 \"mod\"","tags":["QoL","x"],)"
        R"("downloads":-0,"score":1.5e3,"side":"both","summary":null,"ok":true},)"
        R"({"modid":13,"name":"B","tags":[],"downloads":18446744073709551615,"x":{"y":[[]]}}]})";
    const std::string bytes = " \"\\{}[],:-0123456789.eEtruefalsn\x7f\xC3\xA9\xED\xF0";
    // mt19937 gives the same sequence for this seed on every implementation, and `%` keeps that
    // true of the edits, which the standard distributions would not promise. A failing round can
    // therefore be repeated.
    std::mt19937 random(20270101);
    for (int round = 0; round < 4000; ++round) {
        std::string text = sample;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            // At most three bytes can be erased from a much longer sample, so the size is never 0
            // here. The position is below the size, so an insertion lands before an existing byte,
            // never after the last.
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    text[at] = bytes[random() % bytes.size()];
                    break;
                case 1:
                    text.erase(at, 1);
                    break;
                default:
                    text.insert(at, 1, bytes[random() % bytes.size()]);
            }
        }
        expect_same_as_strict_reader(text, round % 2 ? DuplicateKeys::KeepLast : DuplicateKeys::Reject);
        // The comparison uses EXPECT, which does not stop the test, so this line ends it at the
        // first damaged text that reads differently.
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace tovrin::json
