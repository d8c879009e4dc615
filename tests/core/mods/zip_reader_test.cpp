// Zip entry lookup and capped entry reads, on real archives, damaged and crafted ones included.
#include "core/mods/zip_reader.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "zip_builder.h"

namespace tovrin::mods {
namespace {

using Names = std::vector<std::string>;
using testing::write_zip;
using tovrin::testing::TempDir;

// Checks how zip names are normalized, how a wanted file is found among them, and how entries are
// read under a size cap. Archives come from write_zip, and for the harder cases their bytes are
// altered and written back with write_bytes. The tests then follow the order a caller uses: open
// the archive, take its names, read an entry by name. Results carry either a value or an error
// text, and much of what is checked is that bad input ends in a usable error.
void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(NormalizeZipName, Rules) {
    // Outer blanks go first, then the repeated "./" prefixes, and letter case is folded. In the
    // cases below, backslashes become slashes and leading slashes are dropped, while a trailing
    // slash stays and keeps marking a folder.
    EXPECT_EQ(normalize_zip_name("  ./././ModInfo.JSON "), "modinfo.json");
    EXPECT_EQ(normalize_zip_name("\\modinfo.json"), "modinfo.json");
    EXPECT_EQ(normalize_zip_name("//a\\B/"), "a/b/");
    EXPECT_EQ(normalize_zip_name("/./x"), "./x");  // the "./" rule runs before the "/" one
    EXPECT_EQ(normalize_zip_name("ÄÖ.PNG"), "äö.png");
    EXPECT_EQ(normalize_zip_name(" / "), "");
}

TEST(FindZipEntry, TopLevelFirstThenAnyFolder) {
    struct Case {
        Names names;
        const char* wanted;
        std::optional<std::string> found;
    };
    // A match at the top level wins even when a nested one comes earlier, and among nested ones
    // the first in archive order wins. The result keeps the archive's own spelling, as in
    // "./ModInfo.JSON", so it can be handed on to read the entry. A wanted name of blanks
    // normalizes to nothing and matches nothing.
    const std::vector<Case> cases = {
        {{"MyMod/", "MyMod/modinfo.json"}, "modinfo.json", "MyMod/modinfo.json"},
        {{"MyMod/modinfo.json", "modinfo.json"}, "modinfo.json", "modinfo.json"},
        {{"./ModInfo.JSON"}, "modinfo.json", "./ModInfo.JSON"},
        {{"\\modinfo.json"}, "modinfo.json", "\\modinfo.json"},
        {{"B/modinfo.json", "A/modinfo.json"}, "modinfo.json", "B/modinfo.json"},
        {{"Assets\\Icon.png"}, "assets/icon.png", "Assets\\Icon.png"},
        {{"textures/modicon.png"}, "modicon.png", "textures/modicon.png"},
        {{"other/icon.png"}, "assets/icon.png", "other/icon.png"},  // the file name suffices
        {{"x/modicon.png/"}, "modicon.png", std::nullopt},  // folders never match by file name
        {{"modinfo.json"}, "  ", std::nullopt},
        {{}, "modinfo.json", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        EXPECT_EQ(find_zip_entry(c.names, c.wanted), c.found);
    }
}

TEST(ReadZipEntry, NamesInOrderAndTheSizeCap) {
    const TempDir dir;
    // The cap is inclusive: 1,000 bytes pass under a cap of 1,000, and the one extra byte of
    // "over" is refused.
    const std::string exact(1000, 'a');
    const auto path = write_zip(dir / "m.zip", {{"b.txt", "bee"},
                                                testing::ZipEntry::folder("folder/"),
                                                {"exact", exact, ZIP_CM_STORE},
                                                {"over", exact + "!"}});
    auto archive = open_zip_archive(path);
    ASSERT_TRUE(archive.ok()) << archive.error();
    EXPECT_EQ(zip_entry_names(*archive), (Names{"b.txt", "folder/", "exact", "over"}));
    EXPECT_EQ(read_zip_entry(*archive, "b.txt", 1000).value(), "bee");
    EXPECT_EQ(read_zip_entry(*archive, "exact", 1000).value(), exact);
    EXPECT_EQ(read_zip_entry(*archive, "over", 1000).error(), "over is too large");
    EXPECT_FALSE(read_zip_entry(*archive, "missing", 1000).ok());
}

TEST(ReadZipEntry, HostileArchivesGiveErrorsNotCrashes) {
    const TempDir dir;
    const std::string content(4000, 'x');
    const auto good = write_zip(dir / "good.zip", {{"modinfo.json", content}});
    const std::string bytes = tovrin::testing::read_file(good);

    // The declared size lies: far beyond the cap, then smaller and larger than the real content.
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The real content is 4,000 bytes, so 10 and 5,000 lie on either side of it and both stay
    // under the 8,192 cap used below. 0xFFFFFFF0 stays short of 0xFFFFFFFF, which the zip format
    // reserves for sizes kept in a Zip64 field.
    const std::vector<Case> cases = {
        {"declared 4 GiB", testing::patch_central_field(bytes, 24, 0xFFFFFFF0u)},
        {"declared too small", testing::patch_central_field(bytes, 24, 10)},
        {"declared too large", testing::patch_central_field(bytes, 24, 5000)},
        {"compressed size lies", testing::patch_central_field(bytes, 20, 3)},
        {"flipped data",
         [&] {
             std::string b = bytes;
             // The local header's 30 fixed bytes and the 12 of "modinfo.json" end at offset 42, so
             // one changed byte lies before that point and one after it. XOR with a nonzero value
             // is certain to change the byte.
             b[40] = static_cast<char>(b[40] ^ 0x55);
             b[45] = static_cast<char>(b[45] ^ 0x55);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "case.zip";
        write_bytes(path, c.bytes);
        auto archive = open_zip_archive(path);
        if (!archive.ok()) continue;  // refusing the whole archive is fine too
        auto read = read_zip_entry(*archive, "modinfo.json", 8192);
        // Which outcome a lie leads to is left open. What must hold is that a successful read
        // never exceeds the cap and a failed one explains itself.
        if (read.ok()) {
            EXPECT_LE(read->size(), 8192u);
        } else {
            EXPECT_FALSE(read.error().empty());
        }
    }
    {
        // The loop above would accept any error for this archive. Here it has to open, and the
        // read has to fail on the declared size: the real 4,000 bytes would fit under the 1 MiB
        // cap.
        const auto path = dir / "huge.zip";
        write_bytes(path, testing::patch_central_field(bytes, 24, 0xFFFFFFF0u));
        auto archive = open_zip_archive(path);
        ASSERT_TRUE(archive.ok()) << archive.error();
        EXPECT_EQ(read_zip_entry(*archive, "modinfo.json", 1 << 20).error(),
                  "modinfo.json is too large");
    }

    // These inputs must already fail on opening. In the last two the archive's single entry is
    // intact and only the claimed count is false.
    for (const auto& [name, damaged] : std::vector<std::pair<const char*, std::string>>{
             {"garbage", std::string(3000, '\x7f')},
             {"empty", ""},
             {"cut in half", bytes.substr(0, bytes.size() / 2)},
             {"entry count of 65535", testing::patch_entry_count(bytes, 0xFFFF)},
             {"Zip64 entry count of 2^40", testing::with_zip64_entry_count(bytes, 1ull << 40)}}) {
        SCOPED_TRACE(name);
        const auto path = dir / "damaged.zip";
        write_bytes(path, damaged);
        auto archive = open_zip_archive(path);
        EXPECT_FALSE(archive.ok());
        if (!archive.ok()) {
            EXPECT_FALSE(archive.error().empty());
        }
    }
    // The same Zip64 records with the true count open, so the refusal above is the count's.
    const auto honest = dir / "zip64.zip";
    write_bytes(honest, testing::with_zip64_entry_count(bytes, 1));
    auto archive = open_zip_archive(honest);
    ASSERT_TRUE(archive.ok()) << archive.error();
    EXPECT_EQ(read_zip_entry(*archive, "modinfo.json", 8192).value(), content);
}

TEST(ReadZipEntry, EncryptedAndImplausiblyCompressedEntries) {
    const TempDir dir;
    // Entries for methods this libzip lacks are left out, so positions after "plain" vary from
    // build to build.
    std::vector<testing::ZipEntry> entries = {{"plain", "p"}};
    if (zip_encryption_method_supported(ZIP_EM_AES_256, 1))
        entries.push_back(testing::ZipEntry::encrypted("secret", "s", "pw"));
    const bool bzip2 = zip_compression_method_supported(ZIP_CM_BZIP2, 1);
    // Exactly 1 MiB, the same as the cap used for reading it below, so the cap alone would let
    // these entries through.
    const std::string blanks(1 << 20, ' ');
    if (bzip2) entries.push_back({"bomb", blanks, ZIP_CM_BZIP2});
    entries.push_back({"padded", blanks, ZIP_CM_DEFLATE});
    const auto path = write_zip(dir / "m.zip", entries);

    auto archive = open_zip_archive(path);
    ASSERT_TRUE(archive.ok()) << archive.error();
    EXPECT_EQ(read_zip_entry(*archive, "plain", 10).value(), "p");
    // "padded" is always added last, so there are more than two entries whenever "secret" is
    // present. The password check tells it from "bomb", which takes index 1 when AES is not
    // supported.
    if (entries.size() > 2 && entries[1].password) {
        auto secret = read_zip_entry(*archive, "secret", 10);
        ASSERT_FALSE(secret.ok());
        EXPECT_FALSE(secret.error().empty());
    }
    if (bzip2) {
        // The content equals the cap, so this refusal comes from the inflation limit: bzip2 packs
        // a run of blanks into very few bytes. "padded" holds the same blanks and is read, as
        // deflate cannot go much beyond 1,000 to 1.
        EXPECT_EQ(read_zip_entry(*archive, "bomb", 1 << 20).error(), "bomb is too large");
    }
    // Deflate never reaches the inflation limit: even a manifest of blanks at the cap is read.
    EXPECT_EQ(read_zip_entry(*archive, "padded", 1 << 20).value().size(), blanks.size());
}

TEST(OpenZipArchive, FilesThatAreNoArchives) {
    const TempDir dir;
    auto missing = open_zip_archive(dir / "missing.zip");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");

    const auto pipe = dir / "pipe.zip";
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. A reader that waited would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto fifo = open_zip_archive(pipe);  // must return, not wait for a writer
    ASSERT_FALSE(fifo.ok());
    EXPECT_EQ(fifo.error(), "Not a zip archive");
}

}  // namespace
}  // namespace tovrin::mods
