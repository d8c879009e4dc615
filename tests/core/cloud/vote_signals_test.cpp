// Vote signals worked out from a reports tree by hand, the community index built from them and a
// listing, the suggestion scores on it, and the signals file read back.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/cloud/reports/mod_reports.h"
#include "core/cloud/signals/report_signals.h"
#include "core/cloud/suggest.h"
#include "core/text/base64.h"
#include "support/temp_dir.h"

namespace tovrin::cloud {
namespace {

using Json = json::Json;

// Builds one version's node, in which each account id maps to an object holding its `option`.
// These reports carry no date, so the test about the latest report writes its dated nodes out in
// full. An account given twice would keep only its last option.
Json users(std::initializer_list<std::pair<const char*, const char*>> votes) {
    Json u = Json::object();
    for (const auto& [who, option] : votes) u[who] = {{"option", option}};
    return {{"users", u}};
}

// The levels are mod, version, `users`, account. Besides plain votes the tree holds a mod name
// with spaces and capitals, an option that matches no known one, a known one padded and in
// capitals, and a mod key that does not decode.
Json reports_tree() {
    Json tree = Json::object();
    tree[vote_key("alpha")][vote_key("1.0")] = users({{"u1", "fullyFunctional"}, {"u2", "notFunctional"}});
    tree[vote_key(" Beta ")][vote_key("2")] = users({{"u1", "noIssuesSoFar"}, {"u3", "working perfectly"}});
    tree[vote_key("gamma")][vote_key("1")] = users({{"u2", "crashesOrFreezesGame"}, {"u1", " NOTWORKING "}});
    tree["not base64!"][vote_key("1")] = users({{"u1", "fullyFunctional"}});
    return tree;
}

RegistryEntry listed(std::vector<std::string> ids) {
    RegistryEntry entry;
    for (auto& id : ids) entry.mods.push_back({std::move(id), std::nullopt});
    return entry;
}

TEST(VoteSignals, WorkedOutFromTheReportsTree) {
    const auto signals = signals_from_reports(reports_tree(), "tag");
    EXPECT_EQ(signals.etag, "tag");
    // Only working reports make a voter's list. u1 reports alpha and beta as working and gamma as
    // not, which gives {alpha, beta}; u2 reports only problems, and u3's option is not recognised,
    // so neither adds a list.
    EXPECT_EQ(signals.voters, (std::vector<std::vector<std::string>>{{"alpha", "beta"}}));
    using Health = std::map<std::string, std::pair<std::uint32_t, std::uint32_t>>;
    // Each pair is working reports, then problem reports. Beta stays at {1, 0} because u3's
    // unknown option counts on neither side, and the key that is not base64 adds no entry, or this
    // whole-map comparison would fail.
    EXPECT_EQ(signals.health, (Health{{"alpha", {1, 1}}, {"beta", {1, 0}}, {"gamma", {0, 2}}}));
    EXPECT_EQ(signals.versions.at("alpha").at("1.0"), (VoteCounts{1, 0, 0, 1, 0}));
    EXPECT_EQ(signals.versions.at("beta").at("2"), (VoteCounts{0, 1, 0, 0, 0}));
    // " NOTWORKING " lands in the fourth slot, the one `notFunctional` fills for alpha, so options
    // are matched without regard to case or outer spaces. The crash report has the fifth slot to
    // itself.
    EXPECT_EQ(signals.versions.at("gamma").at("1"), (VoteCounts{0, 0, 0, 1, 1}));

    testing::TempDir folder;
    const auto file = folder.path() / "Firebase Cache" / vote_signals_file_name;
    write_vote_signals(file, signals);
    EXPECT_EQ(read_vote_signals(file), signals);
    // The file name is spelled out here on purpose of the check below: if the constant had another
    // value, this write would miss the good file from above and the read would still succeed.
    folder.write("Firebase Cache/tovrin3-vote-signals-v2.json", R"({"etag":null,"voters":[]})");
    EXPECT_FALSE(read_vote_signals(file)) << "health is required";
}

// The signals file is read whole or not at all: any part of the wrong shape makes it unread.
TEST(VoteSignals, AFileOfAnotherShapeIsNotRead) {
    testing::TempDir folder;
    // The braces are left off so that each case can append further members before closing the
    // object.
    const std::string base = R"("voters":[["a","b"]],"health":{"a":[1,0]})";
    struct Case {
        std::string text;
        bool readable;
    };
    // `etag` and `versions` may be absent, but when present they must fit: text for the first, and
    // exactly five counts, none negative, for each version. One bad element rejects the file even
    // when all the rest is sound.
    const std::vector<Case> cases = {
        {"{" + base + "}", true},
        {"{" + base + R"(,"etag":"t","versions":{"a":{"1":[1,0,0,0,0]},"b":{}}})", true},
        {"{" + base + R"(,"etag":7})", false},
        {R"({"voters":[["a",1]],"health":{}})", false},
        {R"({"voters":{},"health":{}})", false},
        {R"({"voters":[],"health":{"a":[1]}})", false},
        {R"({"voters":[],"health":{"a":[1,"x"]}})", false},
        {"{" + base + R"(,"versions":{"a":{"1":[1,0,0,0]}}})", false},
        {"{" + base + R"(,"versions":{"a":{"1":[1,0,0,0,-1]}}})", false},
        {"{" + base + R"(,"voters":[]})", false},  // a key given twice
        {"[]", false},
    };
    for (const auto& c : cases) {
        folder.write(std::string(vote_signals_file_name), c.text);
        const auto read = read_vote_signals(folder.path() / vote_signals_file_name);
        EXPECT_EQ(read.has_value(), c.readable) << c.text;
    }
    // The loop's last case left `[]` in the file, so the full one is written again before its
    // values are checked.
    folder.write(std::string(vote_signals_file_name), cases[1].text);
    const auto read = read_vote_signals(folder.path() / vote_signals_file_name).value();
    EXPECT_EQ(read.etag, "t");
    EXPECT_EQ(read.health.at("a"), (std::pair<std::uint32_t, std::uint32_t>{1, 0}));
    EXPECT_EQ(read.versions.at("a").at("1"), (VoteCounts{1, 0, 0, 0, 0}));
    EXPECT_FALSE(read.versions.contains("b")) << "a mod without versions records none";
}

// A key as another client could write it: the text's bytes as they are, untrimmed.
std::string raw_key(std::string_view text) {
    // Turns standard base64 into the unpadded URL alphabet. "carts" gives `Y2FydHM` and "carts "
    // gives `Y2FydHMg`, so the two spellings stay separate keys in the tree until the signals are
    // worked out.
    auto key = encode_base64(text);
    while (!key.empty() && key.back() == '=') key.pop_back();
    std::replace(key.begin(), key.end(), '+', '-');
    std::replace(key.begin(), key.end(), '/', '_');
    return key;
}

// Keys that normalise to one mod and version add up, and an account counts once per version
// (with its latest report), however many spellings it reports under.
TEST(VoteSignals, SpellingsOfOneModAndVersionAddUp) {
    Json tree = Json::object();
    Json five = Json::object();
    for (const auto* who : {"u1", "u2", "u3", "u4", "u5"}) five[who] = {{"option", "fullyFunctional"}};
    tree[raw_key("carts")][raw_key("1.0.0")] = {{"users", five}};
    tree[raw_key("carts ")][raw_key("1.0.0")] =
        users({{"x", "crashesOrFreezesGame"}});
    tree[raw_key("Carts")][raw_key("1.0.0 ")] = {
        {"users", {{"x", {{"option", "notFunctional"}, {"updatedUtc", "2026-01-01T00:00:00.000000Z"}}},
                   {"u1", {{"option", "fullyFunctional"}}}}}};
    // x now has three reports on what is one version. The February crash replaces the January
    // `notFunctional`, so x fills the fifth slot and leaves the fourth at 0. u1 also reports twice
    // but still counts once, which keeps the first slot at 5 rather than 6.
    tree[raw_key("CARTS")][raw_key("1.0.0")] = {
        {"users", {{"x", {{"option", "crashesOrFreezesGame"}, {"updatedUtc", "2026-02-01T00:00:00.000000Z"}}}}}};
    const auto signals = signals_from_reports(tree, std::nullopt);
    EXPECT_EQ(signals.versions.at("carts").at("1.0.0"), (VoteCounts{5, 0, 0, 0, 1}));
    EXPECT_EQ(signals.health.at("carts"), (std::pair<std::uint32_t, std::uint32_t>{5, 1}));
    EXPECT_EQ(signals.versions.size(), 1u);
}

TEST(VoteSignals, IndexAndScores) {
    const auto signals = signals_from_reports(reports_tree(), std::nullopt);
    const auto built = build_vote_signals(
        {listed({"Alpha", "beta", "delta"}), listed({"BETA ", "alpha", "Delta"}), listed({"alpha"})},
        signals);
    const auto& index = built.index;
    EXPECT_EQ(index.modlists, 1u) << "the same set twice is one basket; one mod is none";
    EXPECT_EQ(index.reporters, 1u);
    ASSERT_EQ(index.sets.size(), 2u);
    // The first set is the modlist {alpha, beta, delta}, and its weight equals 1 / log2(2 + 3).
    // The second is u1's {alpha, beta}: 1 / log2(2 + 2) is 0.5, and a reporter's set gets half of
    // that, 0.25. Alpha is in both, so its frequency is their sum, 0.6807.
    EXPECT_NEAR(index.sets[0].weight, 0.43067655807339306, 1e-9);
    EXPECT_NEAR(index.sets[1].weight, 0.25, 1e-9);
    EXPECT_NEAR(index.frequency.at("alpha"), 0.6806765580733931, 1e-9);
    EXPECT_EQ(index.positions.at("delta"), (std::vector<std::uint32_t>{0}));

    // A score is the weight two mods share over the square root of the product of their
    // frequencies. Beta shares both sets with alpha: 0.6807 / 0.6807 = 1. Delta shares only the
    // modlist: 0.4307 / sqrt(0.6807 * 0.4307) = 0.7954. Alpha itself is not suggested, and gamma
    // is in no set.
    const auto scores = suggestion_scores(index, {"alpha"});
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_NEAR(scores.at("beta").score, 1.0, 1e-9);
    EXPECT_EQ(scores.at("beta").together, 2u);
    EXPECT_NEAR(scores.at("delta").score, 0.7954359583015649, 1e-9);
    EXPECT_EQ(scores.at("delta").together, 1u);

    // When no given mod is in the index, the score falls back to a mod's own frequency, scaled by
    // its health, and `together` is 0.
    const auto popular = suggestion_scores(index, {"unknown"});
    EXPECT_NEAR(popular.at("alpha").score, 0.6806765580733931 * 2.0 / 3.0, 1e-9)
        << "1 works and 1 problem reporter scale by 2/3";
    EXPECT_EQ(popular.at("alpha").together, 0u);
}

}  // namespace
}  // namespace tovrin::cloud
