/*
 * Checks the packed form of config texts: the prefix br64: followed by base64 of a brotli stream.
 * encode_br64 packs where that saves enough, and decode_br64 gives the text back or, when it
 * cannot unpack, returns its input unchanged instead of an error. The last two tests check the
 * limits on unpacked size, first for one text and then for a whole list read by
 * parse_modlist_text. Those tests run command line tools to make their streams.
 */
#include "core/modlists/format/packed_config.h"

#include <gtest/gtest.h>

#include "command_line_tool.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/text/base64.h"
#include "core/text/white_space.h"

namespace tovrin::modlists {
namespace {

// Thirteen option names repeat in turn, so the text shrinks well under compression. It need not be
// valid JSON, since packing treats it as plain text.
std::string repetitive_config(std::size_t lines) {
    std::string text = "{\n";
    for (std::size_t i = 0; i < lines; ++i)
        text += "  \"option" + std::to_string(i % 13) + "\": \"a value that repeats\",\n";
    return text + "}\n";
}

TEST(EncodeBr64, PacksOnlyWhenThatSavesFiveBytesAndReadsBack) {
    EXPECT_EQ(encode_br64(""), "");
    EXPECT_EQ(encode_br64("{}"), "{}");
    const std::string config = repetitive_config(100);
    const std::string packed = encode_br64(config);
    ASSERT_TRUE(packed.starts_with("br64:"));
    EXPECT_EQ(decode_br64(packed), config);
    EXPECT_EQ(encode_br64(packed), packed);  // never packed twice
    // These are too short to gain from packing, and two of them merely resemble the prefix: a
    // leading blank or capitals make it ordinary text.
    for (const std::string plain : {"x", " br64:abc", "BR64:AAAA", "héllo wörld"})
        EXPECT_EQ(decode_br64(encode_br64(plain)), plain) << plain;
}

TEST(DecodeBr64, LeavesWhatCannotBeUnpackedUnchanged) {
    const std::string packed = encode_br64(repetitive_config(50));
    // Drops the five characters of the prefix.
    const std::string base64 = packed.substr(5);
    struct Case {
        std::string text;
        bool unpacks;
    };
    // Blanks around the base64 are accepted, but a break inside it is not, nor is anything before
    // the prefix. Cutting four characters leaves whole base64 groups, so that case fails in the
    // brotli stream and not in the base64.
    const Case cases[] = {
        {"br64: " + base64 + "\n", true},
        {"br64:" + base64.substr(0, 8) + "\n" + base64.substr(8), false},  // break inside
        {" " + packed, false},
        {"BR64:" + base64, false},
        {"br64:" + encode_base64("not brotli at all"), false},
        {"br64:" + base64.substr(0, base64.size() - 4), false},  // truncated stream
        {"br64:" + base64 + "=", false},
        {"br64:", false},
    };
    for (const Case& c : cases) {
        const std::string out = decode_br64(c.text);
        if (c.unpacks)
            EXPECT_EQ(out, repetitive_config(50));
        else
            EXPECT_EQ(out, c.text);
    }
}

TEST(DecodeBr64, ReadsStreamsOfDebiansBrotliToolAndCapsTheOutput) {
    testing::TempDir dir;
    const std::string config = repetitive_config(300);
    dir.write("config.json", config);
    // The option -w0 keeps the base64 on one line, because a line break inside it would stop the
    // text from unpacking.
    const std::string tool_packed =
        testing::run_command_line(dir, "brotli -q 5 -c config.json | base64 -w0");
    ASSERT_FALSE(tool_packed.empty());
    EXPECT_EQ(decode_br64("br64:" + tool_packed), config);

    // Non-UTF-8 bytes inside a valid stream.
    dir.write("latin1.txt", "caf\xE9");
    const std::string latin1 = testing::run_command_line(dir, "brotli -c latin1.txt | base64 -w0");
    EXPECT_EQ(decode_br64("br64:" + latin1), "br64:" + latin1);

    // 17 MiB of zeros pack into a few bytes; unpacking them stops at the cap.
    const std::string bomb =
        testing::run_command_line(dir, "head -c 17825792 /dev/zero | brotli -c | base64 -w0");
    ASSERT_FALSE(bomb.empty());
    EXPECT_LT(bomb.size(), 1024u);
    // Reaching the cap gives back the packed text, not the part unpacked so far.
    EXPECT_EQ(decode_br64("br64:" + bomb), "br64:" + bomb);
    const std::string below_cap =
        testing::run_command_line(dir, "head -c 1048576 /dev/zero | brotli -c | base64 -w0");
    EXPECT_EQ(decode_br64("br64:" + below_cap).size(), 1048576u);
}

TEST(ParseModlistText, PackedContentsOfOneListUnpackWithinOneBudget) {
    testing::TempDir dir;
    // A few hundred bytes each, unpacking to just under the cap of one text.
    const std::string near_cap =
        "br64:" + testing::run_command_line(dir,
                                            "head -c 16000000 /dev/zero | brotli -c | "
                                            "base64 -w0");
    auto list_of = [&](int count) {
        std::string text = R"({"mods": [)";
        for (int i = 0; i < count; ++i) {
            text += (i ? "," : "") + std::string(R"({"modId": "m)") + std::to_string(i) +
                    R"(", "configurationContent": ")" + near_cap + R"("})";
        }
        return text + "]}";
    };
    // Two contents come to 32,000,000 bytes, just under 32 MiB, which is 33,554,432. A third would
    // pass it, although each one alone stays under its own cap.
    const auto two = parse_modlist_text(list_of(2));
    ASSERT_TRUE(two.ok()) << two.error();
    EXPECT_EQ((*two->mods)[1].configurationContent->size(), 16000000u);

    const auto hundred = list_of(100);
    // The list itself stays small, so a limit on the length of the text could not stand in for the
    // budget.
    EXPECT_LT(hundred.size(), 64u * 1024);
    const auto refused = parse_modlist_text(hundred);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(),
              "The modlist is damaged: its packed config files unpack to more than 32 MiB");

    // Kept packed, the same list reads at once, and its config files are counted as they are.
    const auto kept = parse_modlist_text(hundred, PackedContents::keep);
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ((*kept->mods)[99].configurationContent, near_cap);
    EXPECT_EQ(count_modlist_configs(*kept), 100u);
}

}  // namespace
}  // namespace tovrin::modlists
