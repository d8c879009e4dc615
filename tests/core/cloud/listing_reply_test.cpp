// The listing as the store's reply gives it, read one record at a time: repeated ids, replies
// that are no object, blank and broken replies, each served as raw text by the fake; and a long
// reply, which is read in runs side by side, to the same entries and the same errors.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/cloud/listing/listing.h"
#include "core/cloud/store/cloud_reply.h"
#include "core/cloud/store/paged_read.h"
#include "tests/core/cloud/cloud_fixture.h"

namespace tovrin::cloud::testing {
namespace {

std::string record(const std::string& name) {
    return R"({"revision":1,"content":{"name":")" + name + R"(","mods":[{"modId":"a"}]}})";
}

class ListingReplies : public CloudFixture {};

TEST_F(ListingReplies, ReadAsAWholeParseWouldReadThem) {
    struct Case {
        std::string body;
        std::vector<std::string> names;  // the entries' names in order
    };
    const std::vector<Case> cases = {
        {"{\"b\":" + record("B1") + ",\"a\":" + record("A") + ",\"b\":" + record("B2") + "}",
         {"B2", "A"}},
        {"{\"b\":" + record("B1") + ",\"a\":" + record("A") + ",\"b\":\"junk\"}", {"A"}},
        {"[" + record("X") + "]", {}},
        {" \r\n ", {}},
        {"null", {}},
    };
    const auto s = store(auth());
    for (const auto& c : cases) {
        fake.knob({{"path", "/current/registrySummaries.json"}, {"status", 200}, {"body", c.body}});
        const auto listing = read_listing(s);
        ASSERT_TRUE(listing.ok()) << c.body;
        std::vector<std::string> names;
        for (const auto& entry : *listing) names.push_back(entry.name.value_or(""));
        EXPECT_EQ(names, c.names) << c.body;
    }

    const std::string broken = "{\"a\":" + record("A") + ",\"b\":{";
    fake.knob({{"path", "/current/registrySummaries.json"}, {"status", 200}, {"body", broken}});
    const auto failed = read_listing(s);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, CloudErrorKind::Unexpected);
    EXPECT_EQ(failed.error().text, parse_reply_json(broken).error().text);
}

// A reply of `count` records "r0", "r1", … a kilobyte each, so that it is read in several runs.
std::string long_reply(std::size_t count) {
    const std::string pad(1000, 'x');
    std::string body = "{";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) body += ',';
        body += R"("id)" + std::to_string(i) + R"(":{"pad":")" + pad + R"(","revision":1,)" +
                R"("content":{"name":"r)" + std::to_string(i) + R"(","mods":[{"modId":"a"}]}})";
    }
    return body + "}";
}

TEST_F(ListingReplies, ALongReplyReadsInRunsAsAWholeParseWould) {
    const auto s = store(auth());
    const auto names_of = [&](const std::string& body) {
        fake.knob({{"path", "/current/registrySummaries.json"}, {"status", 200}, {"body", body}});
        std::vector<std::string> names;
        const auto listing = read_listing(s);
        EXPECT_TRUE(listing.ok());
        if (listing)
            for (const auto& entry : *listing) names.push_back(entry.name.value_or(""));
        return names;
    };
    constexpr std::size_t count = 2200;
    std::string body = long_reply(count);
    // The first id again at the end (its place stays, its record is the last), and a junk record
    // in the middle, which is left out (the record after it, under another id, stays).
    body.pop_back();
    body += R"(,"id0":{"revision":2,"content":{"name":"again","mods":[]}}})";
    const std::string middle = "\"id1100\":";
    body.replace(body.find(middle) + middle.size(), 0, "\"junk\",\"unused\":");
    const auto names = names_of(body);
    ASSERT_EQ(names.size(), count);  // of count + 1 ids
    EXPECT_EQ(names.front(), "again");
    EXPECT_EQ(names[1], "r1");
    EXPECT_EQ(names[1100], "r1100");
    EXPECT_EQ(names.back(), "r2199");

    // Broken far from the start, in ways each run alone would not show: the error is the one of
    // the whole text.
    const std::string good = long_reply(count);
    const std::string near_end = "\"id2100\":";
    for (std::string broken : {good.substr(0, good.size() - 1) + ",}", good + "x",
                               good.substr(0, good.size() - 1) + "]",
                               std::string(good).replace(good.find(near_end) - 1, 1, ",,")}) {
        fake.knob({{"path", "/current/registrySummaries.json"}, {"status", 200}, {"body", broken}});
        const auto failed = read_listing(s);
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().text, parse_reply_json(broken).error().text);
    }
}

// A listing larger than one page: every record loads, each request asking for a bounded page.
TEST_F(ListingReplies, ReadInBoundedPages) {
    constexpr int count = 2500;
    nlohmann::ordered_json summaries = nlohmann::ordered_json::object();
    for (int i = count - 1; i >= 0; --i) {  // stored out of key order
        const auto id = fmt::format("r{:05}", i);
        summaries[id] = {{"revision", 1}, {"content", {{"name", id}, {"mods", nlohmann::ordered_json::array()}}}};
    }
    fake.seed({{"current", {{"registrySummaries", summaries}}}});

    const auto s = store(auth());
    const auto listing = read_listing(s);
    ASSERT_TRUE(listing.ok()) << cloud_error_message(listing.error());
    std::set<std::string> names;
    for (const auto& entry : *listing) names.insert(entry.name.value_or(""));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(count));
    int pages = 0;
    for (const auto& r : fake.requests()) {
        if (r["path"] != "/current/registrySummaries.json") continue;
        ++pages;
        EXPECT_NE(r.value("query", "").find("limitToFirst="), std::string::npos) << r;
    }
    EXPECT_EQ(pages, 3);
    // The cache keeps the listing for when the cloud can't be reached, and the revisions beside
    // it for the followed copies; without that file they come from the listing.
    EXPECT_EQ(load_cached_listing(s.cache_folder).size(), static_cast<std::size_t>(count));
    const auto revisions_file = s.cache_folder / "tovrin3-registry-revisions.json";
    ASSERT_TRUE(std::filesystem::exists(revisions_file));
    EXPECT_EQ(load_cached_revisions(s.cache_folder).by_id.size(), static_cast<std::size_t>(count));
    std::filesystem::remove(revisions_file);
    EXPECT_EQ(load_cached_revisions(s.cache_folder).by_id.at("r00007"), 1.0);
}

// One uploader's many lists show as five, its newest; lists published before the uploader id
// count by their name, apart from any id; a list with neither counts alone. The followed copies
// still find every revision.
TEST_F(ListingReplies, AtMostFiveListsOfOneUploader) {
    nlohmann::ordered_json summaries = nlohmann::ordered_json::object();
    const auto add = [&](const std::string& id, int day, nlohmann::ordered_json content) {
        content["mods"] = nlohmann::ordered_json::array();
        summaries[id] = {{"revision", 1},
                         {"updatedAt", fmt::format("2026-01-{:02}T00:00:00.000000Z", day)},
                         {"content", content}};
    };
    for (int i = 1; i <= 30; ++i)  // one account's flood, its lists mixed up in key order
        add(fmt::format("m{:02}", (i * 7) % 31), i, {{"uploader", "Mal"}, {"uploaderId", "Mal_1"}});
    add("ann", 2, {{"uploader", "Mal"}, {"uploaderId", "Ann_1"}});  // a stranger's name, her own id
    for (int i = 1; i <= 7; ++i)
        add(fmt::format("old{}", i), i, {{"uploader", i % 2 ? "Spam" : "SPAM"}});
    for (int i = 1; i <= 7; ++i) add(fmt::format("anon{}", i), i, nlohmann::ordered_json::object());
    fake.seed({{"current", {{"registrySummaries", summaries}}}});

    const auto s = store(auth());
    const auto listing = read_listing(s);
    ASSERT_TRUE(listing.ok()) << cloud_error_message(listing.error());
    std::map<std::string, std::vector<int>> days;  // per uploader key, the days listed
    for (const auto& entry : *listing) {
        const auto who = entry.uploaderId.value_or(entry.uploader.value_or(entry.registryId));
        days[who].push_back(static_cast<int>((*entry.updatedMs - 1767225600000.0) / 86400000) + 1);
    }
    EXPECT_EQ(days["Mal_1"], (std::vector<int>{30, 29, 28, 27, 26}));
    EXPECT_EQ(days["Ann_1"], (std::vector<int>{2}));
    std::vector<int> old = days["Spam"];
    old.insert(old.end(), days["SPAM"].begin(), days["SPAM"].end());
    std::sort(old.begin(), old.end(), std::greater<>());
    EXPECT_EQ(old, (std::vector<int>{7, 6, 5, 4, 3}));
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(days[fmt::format("anon{}", i)].size(), 1u) << i;
    EXPECT_EQ(listing->size(), 5u + 1 + 5 + 7);

    EXPECT_EQ(load_cached_listing(s.cache_folder), *listing);
    EXPECT_EQ(load_cached_revisions(s.cache_folder).by_id.size(), summaries.size());
}

// Records over a page's cap, alone and side by side, at the start, inside and at the end: each is
// left out and every other record is read, none of the oversized ones downloaded whole.
TEST_F(ListingReplies, PagesGoOnPastRecordsOverTheCap) {
    nlohmann::ordered_json children = nlohmann::ordered_json::object();
    std::set<std::string> small;
    for (int i = 0; i < 300; ++i) {
        const auto id = fmt::format("k{:03}", i);
        const bool huge = i == 0 || i == 150 || i == 151 || i == 299;
        children[id] = {{"text", std::string(huge ? 40000 : 100, 'x')}};
        if (!huge) small.insert(id);
    }
    fake.seed({{"current", {{"compatVotes", children}}}});
    const PageLimits limits{64, 16384, std::size_t{1} << 20, "Reading", {}};
    std::set<std::string> read;
    const auto done = read_in_pages(store(auth()), "compatVotes", limits,
                                    [&](std::string body) -> Result<std::vector<std::string>, CloudError> {
                                        EXPECT_LE(body.size(), limits.bytes);
                                        std::vector<std::string> keys;
                                        const auto page = nlohmann::json::parse(body);
                                        for (const auto& [key, value] : page.items()) {
                                            keys.push_back(key);
                                            read.insert(key);
                                        }
                                        return keys;
                                    });
    ASSERT_TRUE(done.ok()) << cloud_error_message(done.error());
    EXPECT_TRUE(*done);
    EXPECT_EQ(read, small);
}

// A reply over a cap says so: the cloud answered, with more than the manager takes.
TEST_F(ListingReplies, AReplyOverTheCapSaysItIsTooLarge) {
    fake.seed({{"current", {{"registrySummaries", {{"a", {{"content", {{"name", "A"}}}}}}}}}});
    const auto reply = query_get(store(auth()), {"registrySummaries"}, "shallow=true", 4);
    ASSERT_FALSE(reply.ok());
    const auto message = cloud_error_message(reply.error());
    EXPECT_EQ(message, "The cloud sent something unexpected: the reply is larger than the allowed 4 bytes");
}

}  // namespace
}  // namespace tovrin::cloud::testing
