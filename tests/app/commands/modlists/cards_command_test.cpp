// The mods' cards of a list from the Mod DB cache alone: names and links from cached records,
// "not on the Mod DB" only for a cached not-found answer, the installed version by id in any
// case, the versions the mod library holds (newest first), and one card per requested id.
#include <gtest/gtest.h>

#include "app/commands/modlists/modlists_fixture.h"
#include "core/moddb/cache.h"
#include "core/mods/zip_builder.h"

namespace tovrin::app::testing {
namespace {

class CardsCommand : public ModlistsTest {
protected:
    fs::path cache() const { return manager() / "Temp Cache" / "tovrin3 Mod Database"; }
    fs::path library() const { return manager() / "Temp Cache" / "Cached Mods"; }
};

TEST_F(CardsCommand, CardsComeFromTheCacheAndTheInstalledMods) {
    home.add_zip_mod("alpha.zip", "Alpha", "1.2.0");
    ok("list_mods");
    ASSERT_TRUE(moddb::write_cache_entry(
        cache(), "alpha",
        json::Json::parse(R"({"modid":3,"name":"Alpha Mod","author":"Wren","side":"both",
                              "urlalias":"alpha","downloads":42,"releases":[]})"),
        1000.0));
    ASSERT_TRUE(moddb::write_cache_entry(cache(), "gone", std::nullopt, 1000.0));
    for (const std::string version : {"1.2.0", "1.10.0", "1.0.0"})
        mods::testing::write_zip(library() / "alpha" / version / ("alpha-" + version + ".zip"),
                                 {{"modinfo.json", manifest_of("alpha", version)}});

    const Json cards = ok("modlist_mod_cards",
                          {{"modIds", {"ALPHA", "gone", "never", "ALPHA"}}, {"refresh", false}});
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0]["modId"], "ALPHA");
    EXPECT_EQ(cards[0]["name"], "Alpha Mod");
    EXPECT_EQ(cards[0]["author"], "Wren");
    EXPECT_EQ(cards[0]["downloads"], 42);
    EXPECT_TRUE(cards[0]["pageUrl"].get<std::string>().ends_with("/alpha")) << cards[0];
    EXPECT_EQ(cards[0]["installedVersion"], "1.2.0");
    EXPECT_EQ(cards[0]["notOnModDb"], false);
    EXPECT_EQ(cards[0]["libraryVersions"], Json({"1.10.0", "1.2.0", "1.0.0"}));
    EXPECT_EQ(cards[3], cards[0]);
    EXPECT_EQ(cards[1]["notOnModDb"], true);
    EXPECT_EQ(cards[1]["name"], nullptr);
    EXPECT_EQ(cards[2]["notOnModDb"], false);
    EXPECT_EQ(cards[2]["installedVersion"], nullptr);
    EXPECT_EQ(cards[2]["libraryVersions"], Json::array());
    EXPECT_EQ(ok("modlist_mod_cards", {{"modIds", Json::array()}, {"refresh", true}}),
              Json::array());
}

}  // namespace
}  // namespace tovrin::app::testing
