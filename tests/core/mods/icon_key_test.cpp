// Icon keys: SipHash checked against libsodium's SipHash-2-4, then the key's own form.
#include "core/mods/icon_key.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <sodium.h>

#include <gtest/gtest.h>

namespace tovrin::mods {
namespace {

TEST(SipHash, MatchesTheReferenceTwoFourVariant) {
    ASSERT_GE(sodium_init(), 0);
    unsigned char key[crypto_shorthash_siphash24_KEYBYTES];
    for (unsigned i = 0; i < sizeof key; ++i) key[i] = static_cast<unsigned char>(i * 7 + 1);
    std::uint64_t k0 = 0, k1 = 0;
    std::memcpy(&k0, key, 8);  // little-endian, as SipHash reads its key
    std::memcpy(&k1, key + 8, 8);
    std::string message;
    for (int length = 0; length <= 40; ++length) {
        SCOPED_TRACE(length);
        unsigned char out[crypto_shorthash_siphash24_BYTES];
        crypto_shorthash_siphash24(out, reinterpret_cast<const unsigned char*>(message.data()),
                                   message.size(), key);
        std::uint64_t expected = 0;
        std::memcpy(&expected, out, 8);
        EXPECT_EQ(siphash(message, k0, k1, 2, 4), expected);
        message += static_cast<char>(length * 13 + 5);
    }
}

TEST(IconKey, SixteenHexDigitsStablePerPath) {
    const std::string a = icon_key("/data/Mods/a.zip");
    const std::string b = icon_key("/data/Mods/b.zip");
    EXPECT_EQ(a.size(), 16u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
    EXPECT_NE(a, b);
    EXPECT_EQ(a, icon_key("/data/Mods/a.zip"));
    // Reference values of SipHash-1-3 with zero keys over the path's bytes and 0xFF.
    EXPECT_EQ(icon_key("x"), "735b2f4734cda621");
    EXPECT_EQ(a, "32fdfe10b6de30db");
}

}  // namespace
}  // namespace tovrin::mods
