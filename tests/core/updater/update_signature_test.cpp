/*
 * Checks verify_update_signature, which takes the build's bytes and the Base64 of two minisign
 * files, the signature and the public key. The tests create valid files with TestSigningKey,
 * replace a single line or the bytes, encode the file again and compare the outcome. Faults found
 * inside a decoded file carry the not_valid prefix, while text that is not Base64 yields the
 * decoder's message alone.
 */
#include "core/updater/update_signature.h"

#include <gtest/gtest.h>

#include "tests/core/updater/minisign_writer.h"

namespace tovrin::updater {
namespace {

using tovrin::testing::base64_of;
using tovrin::testing::TestSigningKey;

// The literal is split because E is a hexadecimal digit: written in one piece, the escape would
// run on into the "E" of "ELF".
constexpr std::string_view new_build =
    "\x7f"
    "ELF new build bytes";
constexpr std::string_view not_valid = "The update's signature is not valid: ";

// Counts lines from 0 and keeps the line end. For "a\nb\n" and index 1, start is 2 and end is 3,
// so only "b" is replaced. The line has to exist: once find runs out of line ends, npos + 1 wraps
// to 0 and the first line is taken. The text is passed by value, so the caller's copy stays
// intact.
std::string replace_line(std::string file, std::size_t index, const std::string& line) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) start = file.find('\n', start) + 1;
    const auto end = file.find('\n', start);
    return file.replace(start, end - start, line);
}

TEST(UpdateSignature, PlainAndPrehashedSignaturesByTheKeyAreAccepted) {
    const TestSigningKey key;
    // In minisign, "Ed" marks a signature over the bytes themselves and "ED" one over their hash.
    for (const bool prehashed : {false, true}) {
        const auto verified = verify_update_signature(
            new_build, key.signature_text(new_build, prehashed), key.update_key());
        EXPECT_TRUE(verified.ok()) << (prehashed ? "ED: " : "Ed: ") << verified.error();
    }
}

TEST(UpdateSignature, RefusalsCarryTheFaultText) {
    const TestSigningKey key;
    const TestSigningKey other;
    const auto file = key.signature_file(new_build);
    struct Case {
        const char* name;
        std::string bytes;
        std::string signature;
        std::string fault;
    };
    // A signature line decodes to 74 bytes: 2 for the algorithm, 8 for the key id, 64 for the
    // signature. "Xx" plus 72 bytes has the right length, so the algorithm is what fails, while 73
    // bytes are one short and count as bad encoding. The global signature covers the trusted
    // comment, so editing that fails although the build is unchanged. The last case searches back
    // from before the final line end and cuts off the fourth line.
    const Case cases[] = {
        {"another key", std::string(new_build), other.signature_text(new_build),
         "The signature was created with a different key than the one provided"},
        {"tampered download", std::string(new_build) + "!", key.signature_text(new_build),
         "The signature verification failed"},
        {"edited trusted comment", std::string(new_build),
         base64_of(replace_line(file, 2, "trusted comment: timestamp:1\tfile:tovrin")),
         "The signature verification failed"},
        {"unknown algorithm", std::string(new_build),
         base64_of(replace_line(file, 1, base64_of("Xx" + std::string(72, 'a')))),
         "This signature algorithm is not supported by this implementation"},
        {"short signature line", std::string(new_build),
         base64_of(replace_line(file, 1, base64_of(std::string(73, 'a')))),
         "Invalid encoding in minisign data"},
        {"trusted comment without its prefix", std::string(new_build),
         base64_of(replace_line(file, 2, "trusted: timestamp:0")),
         "Invalid encoding in minisign data"},
        {"missing global signature", std::string(new_build),
         base64_of(file.substr(0, file.rfind('\n', file.size() - 2) + 1)),
         "Invalid encoding in minisign data"},
    };
    for (const auto& c : cases) {
        const auto verified = verify_update_signature(c.bytes, c.signature, key.update_key());
        ASSERT_FALSE(verified.ok()) << c.name;
        EXPECT_EQ(verified.error(), std::string(not_valid) + c.fault) << c.name;
    }
}

TEST(UpdateSignature, AKeyOfAnotherAlgorithmIsRefused) {
    const TestSigningKey key;
    const std::string key_file = tovrin::testing::decoded_base64(key.update_key());
    // The key line follows the comment line. It holds 42 bytes, 2 for the algorithm, 8 for the key
    // id and 32 for the key, which Base64 writes as 42 / 3 * 4 = 56 characters.
    const std::string key_bytes =
        tovrin::testing::decoded_base64(key_file.substr(key_file.find('\n') + 1, 56));
    // Only the two tag bytes change, so key id and key still fit the signature. Either letter
    // being wrong is enough, and so is a lower-case "e".
    for (const char* tag : {"Xd", "EX", "ed"}) {
        const std::string other = replace_line(key_file, 1, base64_of(tag + key_bytes.substr(2)));
        const auto verified =
            verify_update_signature(new_build, key.signature_text(new_build), base64_of(other));
        ASSERT_FALSE(verified.ok()) << tag;
        EXPECT_EQ(verified.error(), std::string(not_valid) +
                                        "This signature algorithm is not supported by this "
                                        "implementation")
            << tag;
    }
    // Both tags of the key line are taken as the same Ed25519 key.
    const std::string upper = replace_line(key_file, 1, base64_of("ED" + key_bytes.substr(2)));
    EXPECT_TRUE(
        verify_update_signature(new_build, key.signature_text(new_build), base64_of(upper)).ok());
}

TEST(UpdateSignature, SignatureWithWindowsLineEndsIsRead) {
    const TestSigningKey key;
    std::string file = key.signature_file(new_build);
    // The insertion moves the line end to at + 1, so the search goes on from at + 2. Starting one
    // earlier would find the same line end again and never finish.
    for (std::size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 2))
        file.insert(at, "\r");
    EXPECT_TRUE(verify_update_signature(new_build, base64_of(file), key.update_key()).ok());
}

TEST(UpdateSignature, TextThatIsNotBase64FailsWithTheDecoderTextAlone) {
    const TestSigningKey key;
    // 32 is the character code of the space, which follows the three letters of "not".
    const auto bad_signature = verify_update_signature(new_build, "not base64!", key.update_key());
    ASSERT_FALSE(bad_signature.ok());
    EXPECT_EQ(bad_signature.error(), "Bad base64: Invalid symbol 32, offset 3.");

    // The signature is genuine here, so the error can only come from the key text; 37 is the code
    // of "%".
    const auto bad_key = verify_update_signature(new_build, key.signature_text(new_build), "%%%%");
    ASSERT_FALSE(bad_key.ok());
    EXPECT_EQ(bad_key.error(), "Bad base64: Invalid symbol 37, offset 0.");

    // Both Base64 layers decode, but the key line holds only the 6 bytes "Ed1234" instead of 42,
    // so the fault is one of the minisign format and gets the prefix.
    const auto short_key =
        verify_update_signature(new_build, key.signature_text(new_build),
                                base64_of("comment\n" + base64_of("Ed1234") + "\n"));
    ASSERT_FALSE(short_key.ok());
    EXPECT_EQ(short_key.error(), std::string(not_valid) + "Invalid encoding in minisign data");
}

}  // namespace
}  // namespace tovrin::updater
