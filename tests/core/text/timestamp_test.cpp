/*
 * Pins down two conversions by tables and literals: RFC 3339 texts to milliseconds since 1970 in
 * UTC, and bytes to padded Base64. The encoder is also run through the updater's decoder, so the
 * two have to agree on alphabet and padding.
 */
#include "core/text/timestamp.h"

#include <gtest/gtest.h>

#include "core/text/base64.h"
#include "core/updater/decode_base64.h"

namespace tovrin {
namespace {

TEST(ParseTimestampMs, ReadsRfc3339WithAnyOffset) {
    struct Case {
        const char* text;
        std::optional<double> ms;
    };
    // The offset is taken off to reach UTC: 14:34:56+02:00 and 10:04:56-02:30 are both 12:34:56Z.
    // Fractions come out as whole milliseconds, .789123 as 789.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0.0},
        {"2024-02-29T12:34:56.789123Z", 1709210096789.0},
        {"  2024-02-29t12:34:56.7891z  ", 1709210096789.0},
        {"2024-02-29 14:34:56+02:00", 1709210096000.0},
        {"2024-02-29T10:04:56-02:30", 1709210096000.0},
        {"1969-12-31T23:59:59.999Z", -1.0},
        {"2000-01-01T00:00:00.5Z", 946684800500.0},
        {"2023-02-29T00:00:00Z", std::nullopt},  // no such day
        {"2024-01-01T24:00:00Z", std::nullopt},
        {"2024-01-01T00:00:00", std::nullopt},    // no offset
        {"2024-01-01T00:00:00.Z", std::nullopt},  // empty fraction
        {"2024-1-01T00:00:00Z", std::nullopt},
        {"2024-01-01T00:00:00Zjunk", std::nullopt},
        {"", std::nullopt},
        {"not a date", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_timestamp_ms(c.text), c.ms) << c.text;
}

TEST(EncodeBase64, PadsAndReadsBackThroughTheStrictDecoder) {
    EXPECT_EQ(encode_base64(""), "");
    EXPECT_EQ(encode_base64("f"), "Zg==");
    EXPECT_EQ(encode_base64("fo"), "Zm8=");
    EXPECT_EQ(encode_base64("foo"), "Zm9v");
    std::string all;
    // Covers every byte value, zero included; 256 bytes leave one over after groups of three, so
    // padding is needed.
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(updater::decode_base64_bytes(encode_base64(all)).value_or(""), all);
}

}  // namespace
}  // namespace tovrin
