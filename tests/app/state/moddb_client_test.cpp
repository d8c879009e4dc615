// moddb_client: one shared client per manager folder, the offline setting copied at each call,
// and the base address from TOVRIN_MODDB_BASE.
#include "app/state/moddb_client.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/config/moddb_configuration.h"
#include "app/state/environment_cache.h"
#include "app/state/state_fixture.h"

namespace tovrin::app::testing {
namespace {

TEST(ModDbClientSlot, OneSharedClientWhoseOfflineFlagFollowsTheSettings) {
    TempHome home;
    auto state = home.state();
    // Sized before the threads start and never resized, so each thread writes to an element of its
    // own and the references stay valid.
    std::vector<std::shared_ptr<moddb::ModDbClient>> clients(4);
    std::vector<std::thread> callers;
    for (auto& client : clients)
        callers.emplace_back([&] { client = moddb_client(*state).value(); });
    // The elements may be read only after the joins. Equal pointers then show that four first
    // calls at once still end up with a single client.
    for (auto& thread : callers) thread.join();
    for (const auto& client : clients) EXPECT_EQ(client, clients[0]);
    EXPECT_FALSE(clients[0]->offline());
    EXPECT_EQ(clients[0]->cache_folder(),
              home.manager_dir() / "Temp Cache" / "tovrin3 Mod Database");

    // Saving alone changes nothing for the client: the reload brings the file into the cache, and
    // the next moddb_client call copies the flag from there. Since the same client comes back,
    // earlier holders such as clients[0] go offline too.
    Settings settings = current_environment(*state).settings;
    settings.offline_mode = true;
    home.save(settings);
    reload_environment(*state);
    const auto again = moddb_client(*state).value();
    EXPECT_EQ(again, clients[0]);
    EXPECT_TRUE(again->offline());
}

TEST(ModDbClientSlot, BaseAddressAndItsRedirectRule) {
    // The lambdas stand in for the lookup of the environment variable. An unset variable and an
    // empty one both give the default.
    EXPECT_EQ(moddb_base_from([](const char*) { return std::nullopt; }), default_moddb_base);
    EXPECT_EQ(moddb_base_from([](const char*) { return std::string(); }), default_moddb_base);
    EXPECT_EQ(moddb_base_from([](const char*) { return std::string("http://127.0.0.1:9"); }),
              "http://127.0.0.1:9");
    // Pictures come from the file host, which follows an overriding base to its origin.
    EXPECT_EQ(moddb_file_host_from([](const char*) { return std::nullopt; }), default_moddb_file_host);
    // Only the origin is kept, so the path /api/ is cut off.
    EXPECT_EQ(moddb_file_host_from([](const char*) { return std::string("http://127.0.0.1:9/api/"); }),
              "http://127.0.0.1:9");
    EXPECT_FALSE(moddb::moddb_redirect_rule(default_moddb_base).allow_loopback_http);

    TempHome home;
    auto state = home.state();
    // All trailing slashes are removed from the base, and because it is a loopback http address,
    // plain http to loopback is allowed. The default base does not get that permission.
    const auto client = moddb_client_for(*state, "http://127.0.0.1:9///", "Tovrin/3.0.2").value();
    EXPECT_EQ(client->base_address(), "http://127.0.0.1:9");
    EXPECT_TRUE(client->http().options().allow_loopback_http);
    // 64 << 20 is 67,108,864 bytes, or 64 MiB.
    EXPECT_EQ(client->http().options().max_body_bytes, std::size_t{64} << 20);
    EXPECT_EQ(client->http().options().user_agent, "Tovrin/3.0.2");
    EXPECT_FALSE(client->http().options().total_timeout);
}

}  // namespace
}  // namespace tovrin::app::testing
