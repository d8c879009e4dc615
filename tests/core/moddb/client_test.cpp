// The Mod DB client against a loopback fake: reply decoding, status rules, the redirect rule,
// charsets, the body cap and the idle time-out.
#include <gtest/gtest.h>

#include "core/moddb/client.h"
#include "moddb_fixture.h"

namespace tovrin::moddb {
namespace {

using ClientTest = ModDbFixture;

TEST_F(ClientTest, OneModReplies) {
    struct Case {
        const char* body;
        bool present;
    } cases[] = {
        {"\xEF\xBB\xBF\xEF\xBB\xBF{\"statuscode\":\"200\",\"mod\":{\"name\":\"a\"}}", true},
        {R"({"statuscode":" 200 ","mod":{"name":"a"}})", true},
        {R"({"statuscode":"404","mod":{"name":"a"}})", false},
        {R"({"statuscode":true,"mod":{"name":"a"}})", true},
        {R"({"statuscode":200,"mod":null})", false},
        {R"({"statuscode":200})", false},
    };
    for (const auto& c : cases) {
        serve("api/mod/Tidy.json", c.body);
        auto mod = fetch_mod(*client_, "tidy");
        ASSERT_TRUE(mod) << c.body << ": " << mod.error().message();
        EXPECT_EQ(mod->has_value(), c.present) << c.body;
    }

    // A server in trouble never files a mod as unknown.
    serve("api/mod/Tidy.json", R"({"statuscode":"503"})");
    auto busy = fetch_mod(*client_, "Tidy");
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.error().message(),
              "The Mod DB sent something unexpected: the Mod DB answered with status 503");
    behave(R"({"/api/mod/Tidy": {"status": 503, "body": "{}"}})");
    EXPECT_EQ(fetch_mod(*client_, "Tidy").error().kind, ModDbErrorKind::Network);
    // The Mod DB's own answer for an unknown mod: HTTP 200 with its statuscode 404.
    EXPECT_FALSE(fetch_mod(*client_, "missing").value().has_value());
    // An HTTP 404 (a wrong base address, a proxy) is a failure, even with the Mod DB's own 404
    // in its body, so the mod is never filed as unknown.
    behave(R"({"/api/mod/missing": {"status": 404}})");
    const auto moved = fetch_mod(*client_, "missing");
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error().kind, ModDbErrorKind::Network);
    EXPECT_NE(moved.error().message().find("HTTP status 404"), std::string::npos)
        << moved.error().message();
}

TEST_F(ClientTest, CatalogueAndGameVersionReplies) {
    serve("api/mods.json", R"({"statuscode":200,"mods":[]})");
    EXPECT_TRUE(fetch_catalogue(*client_, std::nullopt).value().empty());

    struct Case {
        const char* body;
        const char* message;
    } failures[] = {
        {R"({"statuscode":200})", "The Mod DB sent something unexpected: the reply has no mods list"},
        {R"({"mods":{}})", "The Mod DB sent something unexpected: the reply has no mods list"},
        {R"({"statuscode":"503","mods":[]})",
         "The Mod DB sent something unexpected: the Mod DB answered with status 503"},
    };
    for (const auto& c : failures) {
        serve("api/mods.json", c.body);
        auto reply = fetch_catalogue(*client_, std::nullopt);
        ASSERT_FALSE(reply) << c.body;
        EXPECT_EQ(reply.error().message(), c.message);
    }
    serve("api/mods.json", "{not json");
    EXPECT_EQ(fetch_catalogue(*client_, std::nullopt).error().kind, ModDbErrorKind::Unexpected);

    serve("api/mods-gv--42.json", R"({"mods":[{"modid":7}]})");
    EXPECT_EQ(fetch_catalogue(*client_, "-42").value().size(), 1u);

    serve("api/gameversions.json",
          R"({"gameversions":[{"tagid":-281474976710656,"name":"1.21.0"}, 5]})");
    const auto versions = fetch_game_versions(*client_);
    ASSERT_TRUE(versions);
    ASSERT_EQ(versions->size(), 1u);
    EXPECT_EQ((*versions)[0].id, "-281474976710656");
    serve("api/gameversions.json", R"({"statuscode":"200"})");
    EXPECT_EQ(fetch_game_versions(*client_).error().message(),
              "The Mod DB sent something unexpected: the reply has no gameversions list");
}

// A long reply is read in runs of records; what it gives must not depend on where it is cut.
TEST_F(ClientTest, ALongCatalogueReplyReadsAsAShortOne) {
    std::string items;
    for (int id = 1; id <= 3000; ++id) {
        if (id > 1) items += ',';
        // A record that does not convert, in the middle of the list: left out.
        items += id == 1500 ? R"({"modid":"x","name":"no id"})"
                            : item(id, R"(Mod \u00e9 \\ \")" + std::to_string(id), id,
                                   R"(,"summary":"a, b ] } [ {","tags":["A","B"])");
    }
    serve("api/mods.json", catalogue_json(items));
    const auto entries = fetch_catalogue(*client_, std::nullopt);
    ASSERT_TRUE(entries) << entries.error().message();
    ASSERT_EQ(entries->size(), 2999u);
    EXPECT_EQ((*entries)[1498].numericId, 1499u);
    EXPECT_EQ((*entries)[1499].numericId, 1501u);
    EXPECT_EQ((*entries)[2998].name, "Mod \u00e9 \\ \"3000");
    EXPECT_EQ((*entries)[2998].summary, "a, b ] } [ {");

    // Damage deep in the text gives the strict reader's message and place.
    const std::string broken = catalogue_json(items + ",{\"modid\":1,}");
    serve("api/mods.json", broken);
    const auto refused = fetch_catalogue(*client_, std::nullopt);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "The Mod DB sent something unexpected: " + json::parse_json(broken).error().text());

    // A status other than 200 after the long list still fails the reply; a repeated list keeps
    // the last, as a whole read does.
    serve("api/mods.json", R"({"mods":[)" + items + R"(],"statuscode":503})");
    EXPECT_EQ(fetch_catalogue(*client_, std::nullopt).error().message(),
              "The Mod DB sent something unexpected: the Mod DB answered with status 503");
    serve("api/mods.json", R"({"mods":[)" + items + R"(],"mods":[{"modid":9}]})");
    EXPECT_EQ(fetch_catalogue(*client_, std::nullopt).value().size(), 1u);
}

TEST_F(ClientTest, AddressEncoding) {
    EXPECT_EQ(encode_url_component("a b+c"), "a%20b%2Bc");
    EXPECT_EQ(encode_url_component("\xC3\xA9/~-._"), "%C3%A9%2F~-._");
}

TEST_F(ClientTest, RedirectRule) {
    serve("api/mod/x.json", R"({"mod":{"name":"x"}})");
    behave(R"({"/api/mod/x": {"redirectHops": 9}, "/api/mod/y": {"redirectHops": 10},
               "/api/mod/z": {"redirectTo": "http://mods.example/api/mod/x"}})");
    EXPECT_TRUE(fetch_mod(*client_, "x").value().has_value());

    const int before = fake_.requests_to("/api/mod/y");
    const auto chain = fetch_mod(*client_, "y");
    ASSERT_FALSE(chain);
    EXPECT_NE(chain.error().message().find("too many redirects"), std::string::npos);
    EXPECT_EQ(fake_.requests_to("/api/mod/y") - before, 10);

    const auto insecure = fetch_mod(*client_, "z");
    ASSERT_FALSE(insecure);
    EXPECT_NE(insecure.error().message().find("refused a redirect to an insecure (http) address"),
              std::string::npos);

    // A client whose base is not loopback http refuses plain http to loopback too.
    EXPECT_FALSE(moddb_redirect_rule("https://mods.example").allow_loopback_http);
    EXPECT_TRUE(moddb_redirect_rule("http://127.0.0.1:5").allow_loopback_http);
    EXPECT_FALSE(moddb_redirect_rule("http://mods.example").allow_loopback_http);
}

TEST_F(ClientTest, DeclaredCharsetIsDecoded) {
    behave(std::string(R"({"/api/mod/latin": {"contentType": "text/plain; charset=\"iso-8859-1\""}})"));
    serve("api/mod/latin.json", "{\"mod\":{\"name\":\"caf\xE9\"}}");
    const auto mod = fetch_mod(*client_, "latin");
    ASSERT_TRUE(mod) << mod.error().message();
    EXPECT_EQ((**mod)["name"], "caf\u00e9");

    behave("{}");
    serve("api/mod/bad.json", "{\"mod\":{\"name\":\"caf\xE9\"}}");
    EXPECT_EQ((**fetch_mod(*client_, "bad"))["name"], "caf\uFFFD");
}

TEST_F(ClientTest, BodyCapIdleTimeOutAndDrips) {
    behave(R"({"/api/mods": {"contentLength": 70000000},
               "/api/gameversions": {"stall": true},
               "/api/mod/slow": {"drip": {"bytes": 4, "everyMs": 300}},
               "/api/mod/short": {"contentLength": "wrong"},
               "/api/mod/chunked": {"contentLength": "missing"}})");
    serve("api/mods.json", R"({"mods":[]})");
    const auto big = fetch_catalogue(*client_, std::nullopt);
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error().kind, ModDbErrorKind::Network);

    const auto stalled = fetch_game_versions(*client_);
    ASSERT_FALSE(stalled);
    EXPECT_EQ(stalled.error().kind, ModDbErrorKind::Network);

    // Data every 300 ms never trips the 1 s idle time-out, however long the whole reply takes.
    serve("api/mod/slow.json", R"({"mod":{"name":"slow but steady"}})");
    EXPECT_TRUE(fetch_mod(*client_, "slow").value().has_value());

    serve("api/mod/short.json", R"({"mod":{"name":"x"}})");
    EXPECT_EQ(fetch_mod(*client_, "short").error().kind, ModDbErrorKind::Network);
    serve("api/mod/chunked.json", R"({"mod":{"name":"x"}})");
    EXPECT_TRUE(fetch_mod(*client_, "chunked").value().has_value());
}

}  // namespace
}  // namespace tovrin::moddb
