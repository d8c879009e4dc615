/*
 * Checks the building of the content policy around a file host, and the step that adds the hashes
 * of inline scripts to a finished policy.
 */
#include "app/config/content_security_policy.h"
#include "app/config/moddb_configuration.h"

#include <vector>

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

TEST(ContentSecurityPolicyTest, ConfiguredPolicyHasItsFourDirectives) {
    EXPECT_EQ(content_security_policy("https://files.example"),
              "default-src 'self'; img-src 'self' data: tovrin: http://tovrin.localhost "
              "https://files.example; style-src 'self' 'unsafe-inline'; "
              "connect-src ipc: http://ipc.localhost");
    // The semicolon right after the host shows that it ends its directive, so nothing runs into
    // it.
    EXPECT_NE(content_security_policy(default_moddb_file_host)
                  .find(std::string(default_moddb_file_host) + ";"),
              std::string::npos);
}

TEST(ContentSecurityPolicyTest, InlineScriptHashesJoinTheScriptSources) {
    const std::vector<std::string_view> hashes = {"'sha256-AAA='", "'sha256-BBB='"};
    struct Case {
        std::string_view policy;
        std::string_view served;
    };
    // In the second case 'none' is not carried over, because it has no effect beside other
    // sources. With neither a script nor a default directive, the new one holds the hashes alone.
    const Case cases[] = {
        // No script directive: scripts keep what default-src gave them, plus the hashes.
        {"default-src 'self'; connect-src ipc:",
         "default-src 'self'; connect-src ipc:; script-src 'self' 'sha256-AAA=' 'sha256-BBB='"},
        {"default-src 'none'; img-src data:",
         "default-src 'none'; img-src data:; script-src 'sha256-AAA=' 'sha256-BBB='"},
        {"default-src 'self'; script-src 'self' tovrin:",
         "default-src 'self'; script-src 'self' tovrin: 'sha256-AAA=' 'sha256-BBB='"},
        {"img-src data:", "img-src data:; script-src 'sha256-AAA=' 'sha256-BBB='"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(policy_with_script_hashes(c.policy, hashes), c.served) << c.policy;
    }
}

TEST(ContentSecurityPolicyTest, WithoutInlineScriptsThePolicyStaysExactlyAsConfigured) {
    const std::string policy = content_security_policy(default_moddb_file_host);
    // The configured policy has no script-src, and none may be added here: an empty one would
    // block every script instead of leaving them to default-src.
    EXPECT_EQ(policy_with_script_hashes(policy, {}), policy);
}

}  // namespace
}  // namespace tovrin::app
