/*
 * Decodes Base64 to UTF-8 text and compares either the text or the exact error message, so a
 * change of wording fails here as well.
 */
#include "core/updater/decode_base64.h"

#include <gtest/gtest.h>

namespace tovrin::updater {
namespace {

TEST(DecodeBase64, AcceptsCanonicalTextWithWhiteSpaceAround) {
    // The fallback "?" keeps a failed decode apart from a successful empty one.
    EXPECT_EQ(decode_base64(" aGVsbG8=\n").value_or("?"), "hello");
    EXPECT_EQ(decode_base64("aGk=").value_or("?"), "hi");
    EXPECT_EQ(decode_base64("aGV5").value_or("?"), "hey");
    EXPECT_EQ(decode_base64("\u3000aGV5\u00A0").value_or("?"), "hey");
    EXPECT_EQ(decode_base64("").value_or("?"), "");
}

TEST(DecodeBase64, NamesEachFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Offsets count from zero. In "aGl=" the l stands for 100101, whose last two bits belong to no
    // byte and must be zero; k, 100100, passes. "YeKC" ends inside a character, while "YeKCQQ=="
    // puts an A where its third byte belongs, hence the different messages.
    const Case cases[] = {
        {"aGV5!", "Bad base64: Invalid symbol 33, offset 4."},
        {"aG V5", "Bad base64: Invalid symbol 32, offset 2."},
        {"aG=5", "Bad base64: Invalid symbol 53, offset 3."},
        {"aGV5a", "Bad base64: Invalid input length: 5"},
        {"aGk", "Bad base64: Invalid padding"},
        {"aGk==", "Bad base64: Invalid padding"},
        {"aGV5====", "Bad base64: Invalid padding"},
        {"aGl=", "Bad base64: Invalid last symbol 108, offset 2."},
        {"/w==", "invalid utf-8 sequence of 1 bytes from index 0"},
        {"YeKC", "incomplete utf-8 byte sequence from index 1"},
        {"YeKCQQ==", "invalid utf-8 sequence of 2 bytes from index 1"},
    };
    for (const auto& c : cases) {
        const auto decoded = decode_base64(c.text);
        ASSERT_FALSE(decoded.ok()) << c.text;
        EXPECT_EQ(decoded.error(), c.error) << c.text;
    }
}

}  // namespace
}  // namespace tovrin::updater
