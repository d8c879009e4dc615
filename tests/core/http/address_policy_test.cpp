/*
 * Tests the rules that decide which addresses may be requested, without any network. check_address
 * judges a single address, check_redirect adds a limit on the number of hops, and shown_address
 * gives the form fit for messages.
 */
#include "core/http/address_policy.h"

#include <gtest/gtest.h>

namespace tovrin::http {
namespace {

TEST(AddressPolicy, HttpsAnywherePlainHttpOnlyToLoopbackWhenAllowed) {
    struct Case {
        const char* address;
        bool allow_loopback_http;
        // nullopt means that the address is accepted.
        std::optional<HttpErrorKind> refusal;
    };
    // The host is compared whole: 127.0.0.1.example.com only begins like the loopback address and
    // is refused, and so is 127.0.0.2. Other schemes count as invalid, not as refused.
    const Case cases[] = {
        {"https://api.example.com/repos", false, std::nullopt},
        {"http://api.example.com/repos", true, HttpErrorKind::RefusedAddress},
        {"http://127.0.0.1:8080/x", false, HttpErrorKind::RefusedAddress},
        {"http://127.0.0.1:8080/x", true, std::nullopt},
        {"http://localhost/x", true, std::nullopt},
        {"http://[::1]:9/x", true, std::nullopt},
        {"http://127.0.0.1.example.com/x", true, HttpErrorKind::RefusedAddress},
        {"http://127.0.0.2/x", true, HttpErrorKind::RefusedAddress},
        {"ftp://example.com/file", true, HttpErrorKind::InvalidAddress},
        {"file:///etc/passwd", true, HttpErrorKind::InvalidAddress},
        {"not an address", true, HttpErrorKind::InvalidAddress},
        {"", true, HttpErrorKind::InvalidAddress},
    };
    for (const auto& c : cases) {
        const auto refusal = check_address(c.address, c.allow_loopback_http);
        // This has to stop the test on a mismatch, because *c.refusal below is only valid when
        // both sides hold a value.
        ASSERT_EQ(refusal.has_value(), c.refusal.has_value()) << c.address;
        if (refusal) {
            EXPECT_EQ(refusal->kind, *c.refusal) << c.address;
        }
    }
}

TEST(AddressPolicy, RedirectRuleTextsAndLimit) {
    // The second argument is compared with the third: 9 of 10 still passes, 10 of 10 is one too
    // many.
    EXPECT_FALSE(check_redirect("https://cdn.example.com/file", 9, 10, false));
    const auto limit = check_redirect("https://cdn.example.com/file", 10, 10, false);
    ASSERT_TRUE(limit);
    EXPECT_EQ(limit->text, "too many redirects");
    // Loopback http is allowed here, but that does not extend to another host.
    const auto insecure = check_redirect("http://cdn.example.com/file", 1, 10, true);
    ASSERT_TRUE(insecure);
    EXPECT_EQ(insecure->text, "refused a redirect to an insecure (http) address");
    EXPECT_FALSE(check_redirect("http://localhost:5/file", 1, 10, true));
}

TEST(AddressPolicy, ShownAddressDropsUserQueryAndFragment) {
    EXPECT_EQ(shown_address("https://user:pw@example.com:8443/a/b?auth=SECRET#frag"),
              "https://example.com:8443/a/b");
    // An address without a path is shown with "/".
    EXPECT_EQ(shown_address("http://127.0.0.1:4000"), "http://127.0.0.1:4000/");
    EXPECT_EQ(shown_address("::"), "(invalid address)");
}

}  // namespace
}  // namespace tovrin::http
