// The cloud projects' configuration: each build setting replaced by its variable, an empty
// variable counting as unset, and the previous project sharing the current endpoints.
#include "app/config/cloud_configuration.h"

#include <gtest/gtest.h>

#include "tests/app/config/environment_lookup.h"

namespace tovrin::app {
namespace {

using testing::lookup_in;

TEST(CloudConfiguration, VariablesReplaceTheBuildSettings) {
    // With no variables set this yields the build's own settings. The blank case is compared with
    // them and not with literals, so the test holds whatever the build was given.
    const auto defaults = cloud_configuration_from(lookup_in({}));
    const auto blank = cloud_configuration_from(lookup_in({{"TOVRIN_CLOUD_DATABASE", ""},
                                                           {"TOVRIN_CLOUD_TOKEN", ""},
                                                           {"TOVRIN_CLOUD_PREVIOUS_ID", ""}}));
    EXPECT_EQ(blank.current, defaults.current) << "an empty variable counts as unset";
    EXPECT_EQ(blank.previous_project_id, defaults.previous_project_id);

    // Every value is different, so a field filled from the wrong variable fails its check.
    const auto set = cloud_configuration_from(lookup_in({
        {"TOVRIN_CLOUD_DATABASE", "http://127.0.0.1:1/current"},
        {"TOVRIN_CLOUD_API_KEY", "key"},
        {"TOVRIN_CLOUD_SIGN_UP", "http://127.0.0.1:1/v1/accounts:signUp"},
        {"TOVRIN_CLOUD_TOKEN", "http://127.0.0.1:1/v1/token"},
        {"TOVRIN_CLOUD_PREVIOUS_DATABASE", "http://127.0.0.1:1/previous"},
        {"TOVRIN_CLOUD_PREVIOUS_API_KEY", "old-key"},
        {"TOVRIN_CLOUD_PREVIOUS_ID", "prev-project-id-1"},
    }));
    EXPECT_EQ(set.current, (cloud::CloudProjectConfig{"http://127.0.0.1:1/current", "key",
                                                      "http://127.0.0.1:1/v1/accounts:signUp",
                                                      "http://127.0.0.1:1/v1/token"}));
    EXPECT_EQ(set.previous.database_url, "http://127.0.0.1:1/previous");
    EXPECT_EQ(set.previous.api_key, "old-key");
    // The previous project has no sign-up or token variable of its own. Since both current
    // endpoints were replaced above, equality here shows that the previous project follows the
    // replacements and does not keep the build's values.
    EXPECT_EQ(set.previous.sign_up_url, set.current.sign_up_url);
    EXPECT_EQ(set.previous.token_url, set.current.token_url);
    // The previous project's id is held beside its configuration, not inside it, and has its own
    // variable.
    EXPECT_EQ(set.previous_project_id, "prev-project-id-1");
}

}  // namespace
}  // namespace tovrin::app
