// The word filter over a list of the tests' own, in the built-in list's XML form.
#include <gtest/gtest.h>

#include "core/cloud/word_filter/word_filter.h"

namespace tovrin::cloud {
namespace {

// Parsed once on first use; the static keeps the returned reference valid for every test.
const std::vector<Phrase>& test_phrases() {
    static const auto phrases = parse_phrase_list(
        "<?xml version=\"1.0\"?>\r\n<words>\r\n\t<word>zork</word>\r\n\t<word>Grue Pit</word>\r\n"
        "\t<word>blorb</word>\r\n\t<word>zork</word>\r\n\t<word> </word>\r\n</words>");
    return phrases;
}

std::optional<std::string> check(std::vector<std::optional<std::string_view>> texts) {
    return check_banned_words(texts, test_phrases());
}

// Entries become lower-case words in list order, which matters because that order later decides
// between two matches.
TEST(WordFilter, ParsesTheXmlFormDroppingRepeatsAndBlanks) {
    EXPECT_EQ(test_phrases(), (std::vector<Phrase>{{"zork"}, {"grue", "pit"}, {"blorb"}}));
}

TEST(WordFilter, BuiltInListIsParsed) {
    const auto& phrases = banned_phrases();
    EXPECT_EQ(phrases.size(), 42u);
    for (const auto& phrase : phrases) {
        ASSERT_FALSE(phrase.empty());
        // A stored word that splitting would change, such as one with a capital or a hyphen, could
        // never equal a word split from a text.
        for (const auto& word : phrase) EXPECT_EQ(split_words(word), std::vector<std::string>{word});
    }
}

TEST(WordFilter, WholeWordsOnly) {
    struct Case {
        const char* text;
        bool found;
    };
    // Digits and accented letters belong to a word, so "zork2" and "Zörk" are other words, while
    // an underscore, hyphen or apostrophe ends one: "zork's" splits into "zork" and "s".
    for (const auto& c : std::vector<Case>{
             {"zorkish", false}, {"a bigzork", false}, {"unzorked", false}, {"zork2", false},
             {"ZORK!", true}, {"...zork\nnext", true}, {"x_zork", true}, {"zork-y", true},
             {"it's zork's", true}, {"Zörk", false}, {"ZÖRK zork", true}, {"", false}})
        EXPECT_EQ(check({c.text}).has_value(), c.found) << c.text;
}

TEST(WordFilter, PhrasesNeedAdjacentWords) {
    // The result is the list's phrase joined by one space, not the text as written.
    EXPECT_EQ(check({"the GRUE,   pit"}), "grue pit");
    EXPECT_EQ(check({"grue\n-pit"}), "grue pit");
    EXPECT_FALSE(check({"grue big pit"}));
    EXPECT_FALSE(check({"grue"}));
}

TEST(WordFilter, EarlierTextThenEarlierEntryWins) {
    EXPECT_EQ(check({"clean name", "has blorb", "zork"}), "blorb");
    // Within one text the list order decides: "zork" is listed before "blorb", though it comes
    // later here.
    EXPECT_EQ(check({"blorb then zork", "grue pit"}), "zork");
    EXPECT_EQ(check({std::nullopt, "", "blorb"}), "blorb");
    EXPECT_FALSE(check({"one", std::nullopt, "three"}));
}

TEST(WordFilter, SplitsAtNonAlphanumerics) {
    // The capital sigma ending the second word becomes the final form ς, and the Arabic digit
    // counts as alphanumeric.
    EXPECT_EQ(split_words("Ça va, ΣΊΣΥΦΟΣ_2x٣"),
              (std::vector<std::string>{"ça", "va", "σίσυφος", "2x٣"}));
}

}  // namespace
}  // namespace tovrin::cloud
