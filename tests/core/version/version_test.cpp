/*
 * Pins down three functions with tables of input and expected answer. normalize_version reduces
 * free text to at most four digit groups, version_numbers turns such text into signed 32-bit
 * numbers, and version_differs takes two optional texts and answers whether the candidate should
 * count as different. That last answer is one-sided for numbers: an older candidate gives false.
 * When either side has no usable numbers, the texts decide instead.
 */
#include "core/version.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using std::nullopt;

// Groups stay text here, so leading zeros survive ("007"), while empty groups vanish ("1..02"
// gives "1.02"). Letters and punctuation only separate groups: "v1.21.5-rc.2" gives 1.21.5.2.
// White space after a digit ends the version, which is why the 3 of "(build 3)" is not picked up.
TEST(NormalizeVersion, KeepsUpToFourDigitGroups) {
    struct Case {
        std::string text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"1.21.5", "1.21.5"},
        {"v1.21.5-rc.2", "1.21.5.2"},
        {"1.2.3.4.5", "1.2.3.4"},
        {"1.2.3.4-rc", "1.2.3.4"},
        {"1.21.5 (build 3)", "1.21.5"},
        {"Version 2", "2"},
        {"1..02", "1.02"},
        {"007", "007"},
        {"1.0\t2", "1.0"},
        {"1.0\xE2\x80\x83"
         "2",
         "1.0"},  // EM SPACE after a digit ends the version
        {"\xC2\xA0\xC2\xA0"
         "3.1",
         "3.1"},  // white space before the first digit is skipped
        {"  1.2  ", "1.2"},
        {"beta", nullopt},
        {"", nullopt},
        {" \t ", nullopt},
        {"\xD9\xA1.\xD9\xA2", nullopt},  // Arabic-Indic digits are not ASCII digits
        {"\xEF\xBC\x91", nullopt},       // FULLWIDTH DIGIT ONE
        {"x\xEF\xBC\x91"
         "2",
         "2"},  // ... but it separates groups like any letter
    };
    for (const auto& c : cases) EXPECT_EQ(normalize_version(c.text), c.expected) << c.text;
}

// Stricter than normalising: an empty group, a letter or a trailing dot rejects the whole text.
// 2147483647 is the largest value accepted; one more gives nullopt rather than a clamped or
// wrapped number.
TEST(VersionNumbers, ReadsSigned32BitGroups) {
    using Numbers = std::vector<std::int32_t>;
    EXPECT_EQ(version_numbers("1.02"), (Numbers{1, 2}));
    EXPECT_EQ(version_numbers("1.21.5.2"), (Numbers{1, 21, 5, 2}));
    EXPECT_EQ(version_numbers("2147483647"), (Numbers{2147483647}));
    EXPECT_EQ(version_numbers("1.2147483648"), nullopt);
    EXPECT_EQ(version_numbers("12345678901"), nullopt);
    EXPECT_EQ(version_numbers("1..2"), nullopt);
    EXPECT_EQ(version_numbers(""), nullopt);
    EXPECT_EQ(version_numbers("1.x"), nullopt);
    EXPECT_EQ(version_numbers("1."), nullopt);
}

struct DiffersCase {
    std::optional<std::string> candidate;
    std::optional<std::string> current;
    bool expected;
};

void expect_differs(const DiffersCase& c) {
    // The views point into the strings of `c`, which outlive the call. An absent version stays
    // nullopt and is not turned into an empty text.
    const auto view = [](const std::optional<std::string>& s) -> std::optional<std::string_view> {
        if (!s) return nullopt;
        return std::string_view(*s);
    };
    EXPECT_EQ(version_differs(view(c.candidate), view(c.current)), c.expected)
        << "candidate " << c.candidate.value_or("<none>") << ", current "
        << c.current.value_or("<none>");
}

TEST(VersionDiffers, ComparesNumbersGroupByGroup) {
    const DiffersCase cases[] = {
        {"1.21.5", "1.21.4", true},
        {"1.21.4", "1.21.5", false},
        {"1.21", "1.21.0", false},
        {"1.21.0", "1.21", false},
        {"1.21.0.1", "1.21.0", true},
        {"1.0.0-rc.1", "1.0.0", true},  // the pre-release number is a fourth group
        {"1.10", "1.9", true},          // numbers, not texts
        {"1.02", "1.2", false},
        {"2", "10", false},
        {"1.21.5", "1.21.5", false},
    };
    for (const auto& c : cases) expect_differs(c);
}

// A blank candidate never differs. Text comparison ignores letter case, and a blank current
// version differs from "1.0" but not from "beta".
TEST(VersionDiffers, BlankAbsentAndTextualVersions) {
    const DiffersCase cases[] = {
        {nullopt, "1.0", false},
        {"", "1.0", false},
        {" \xE3\x80\x80 ", nullopt, false},  // blank (IDEOGRAPHIC SPACE) candidate
        {"1.0", nullopt, true},
        {"beta", nullopt, false},
        {"beta", "Beta", false},
        {"beta", "alpha", true},
        {"beta", "", false},
        {"beta", "  ", false},
        {"beta", "1.0", true},
        {"1.0", "beta", true},  // candidate normalises, current does not
        {"1.0", "", true},
        {"12345678901", "1.0", true},  // out of range: the texts differ
        {"12345678901", "12345678901", false},
        {"1.0", "1.12345678901", true},
    };
    for (const auto& c : cases) expect_differs(c);
}

TEST(VersionDiffers, SurroundingWhiteSpaceNeverChangesTheAnswer) {
    const DiffersCase plain[] = {
        {"1.21.5", "1.21.4", true}, {"1.21.4", "1.21.5", false}, {"beta", "Beta", false},
        {"beta", "alpha", true},    {"1.0", "beta", true},       {"1.21", "1.21.0", false},
    };
    // Mixes ASCII white space with a no-break space (two UTF-8 bytes), so trimming by ASCII rules
    // alone would fail.
    const std::string pad = " \t\xC2\xA0";
    for (const auto& c : plain) {
        // Both sides are dereferenced, so each row of `plain` must hold two versions; nullopt does
        // not belong in that table.
        expect_differs({pad + *c.candidate + pad, c.current, c.expected});
        expect_differs({c.candidate, pad + *c.current + pad, c.expected});
        EXPECT_EQ(normalize_version(pad + *c.candidate + pad), normalize_version(*c.candidate));
    }
}

}  // namespace
}  // namespace tovrin
