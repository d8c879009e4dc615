// The updater's configuration: its defaults, the environment variables that override them, and
// when plain http is allowed.
#include "app/config/updater_configuration.h"

#include <gtest/gtest.h>

#include "tests/app/config/environment_lookup.h"

namespace tovrin::app {
namespace {

using testing::lookup_in;

TEST(UpdaterConfiguration, DefaultsAndTheirOverrides) {
    // An empty table answers each lookup with nullopt, so what comes back is the set of built-in
    // values.
    const auto defaults = updater_configuration_from(lookup_in({}));
    EXPECT_EQ(defaults.release_api, "https://api.github.com");
    EXPECT_EQ(defaults.update_key, built_in_update_key());
    EXPECT_FALSE(defaults.executable.has_value()) << "the running executable";

    const auto overridden =
        updater_configuration_from(lookup_in({{"TOVRIN_RELEASE_API", "http://127.0.0.1:8123"},
                                              {"TOVRIN_UPDATE_KEY", "a2V5"},
                                              {"TOVRIN_UPDATE_EXECUTABLE", "/opt/tovrin/tovrin"}}));
    EXPECT_EQ(overridden.release_api, "http://127.0.0.1:8123");
    EXPECT_EQ(overridden.update_key, "a2V5");
    EXPECT_EQ(overridden.executable, std::filesystem::path("/opt/tovrin/tovrin"));

    // These variables are set but empty, so the lookup returns an empty string and not nullopt.
    // They have to count as unset all the same; otherwise an empty release address or key would
    // replace the default.
    const auto empty = updater_configuration_from(lookup_in(
        {{"TOVRIN_RELEASE_API", ""}, {"TOVRIN_UPDATE_KEY", ""}, {"TOVRIN_UPDATE_EXECUTABLE", ""}}));
    EXPECT_EQ(empty.release_api, defaults.release_api);
    EXPECT_EQ(empty.update_key, defaults.update_key);
    EXPECT_FALSE(empty.executable.has_value());
}

TEST(UpdaterConfiguration, PlainHttpOnlyForALoopbackReleaseInterface) {
    const std::pair<std::string, bool> cases[] = {
        {"http://127.0.0.1:8123", true},
        {"http://localhost/", true},
        {"http://[::1]:9000", true},
        {"https://api.github.com", false},  // https needs no exception
        {"https://127.0.0.1:8123", false},
        {"http://api.github.com", false},
        {"http://127.0.0.1.example.com", false},
        {"http://127.0.0.1@example.com", false},
        {"127.0.0.1:8123", false},
        {"", false},
    };
    for (const auto& [address, allowed] : cases)
        EXPECT_EQ(allows_loopback_http(address), allowed) << address;

    // The braces fill in the release address, the key and the executable, in that order. The
    // permission for plain http is not passed in; updater_setup derives it from the address.
    const auto setup = updater_setup({"http://127.0.0.1:8123", "a2V5", std::nullopt}, "3.0.2");
    EXPECT_TRUE(setup.allow_loopback_http);
    EXPECT_EQ(setup.manager_version, "3.0.2");
    EXPECT_EQ(setup.update_key, "a2V5");
    EXPECT_FALSE(setup.executable.has_value());
    EXPECT_FALSE(
        updater_setup({"https://api.github.com", "", std::nullopt}, "3.0.2").allow_loopback_http);
}

}  // namespace
}  // namespace tovrin::app
