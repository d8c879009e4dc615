// The scan's own zip reader against libzip on odd archives: where it answers, its names and bytes
// are libzip's; where it does not, the mod is read with libzip; either way a scanned mod is
// exactly the mod libzip alone gives.
#include "core/mods/zip_fast_reader.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/mods/manifest.h"
#include "core/mods/mod_entry.h"
#include "core/mods/zip_reader.h"
#include "core/text/utf8.h"
#include "raw_zip.h"
#include "support/temp_dir.h"
#include "zip_builder.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;
using testing::RawZipEntry;
using testing::ZipEntry;
using tovrin::testing::TempDir;

// Feeds ordinary and odd zip archives to the fast reader, to libzip and to the full mod scan, and
// expects the three to agree. Each case is written to a file and goes through two checks.
// fast_reader_agrees_with_libzip compares the fast reader's names and contents with libzip's and
// reports whether libzip was needed. read_with_libzip_only then builds the mod that scan_mod_entry
// has to equal. An archive the fast reader declines is therefore as much an expected result as one
// it reads, provided the scanned mod stays the same.
const std::string kManifest = R"({"modid": "odd", "name": "Odd", "version": "1.2.0"})";
const std::string kIcon = "\x89PNG icon bytes";

// The mod as libzip alone reads it, step by step as the scan does.
ScannedMod read_with_libzip_only(const fs::path& path) {
    // The stem goes both into the record of an unreadable mod and into parse_modinfo, so it is
    // computed before the first step that can fail.
    const std::string stem = path.stem().string();
    InstalledMod mod = new_mod_record(path, path.filename().string(), ModSourceKind::Zip,
                                      *read_entry_metadata(path));
    // Failures of the archive or the manifest end here, with the error text stored in the mod and
    // an empty icon. The error is thus part of what the tests compare: the scan must fail with the
    // same message, not merely fail.
    const auto failed = [&](std::string message) {
        return ScannedMod{mark_mod_unreadable(mod, stem, std::move(message)), {}};
    };
    auto archive = open_zip_archive(path);
    if (!archive.ok()) return failed(archive.error());
    const auto names = zip_entry_names(*archive);
    const auto manifest_entry = find_zip_entry(names, kManifestFileName);
    if (!manifest_entry) return failed(std::string(kMissingManifestError));
    auto bytes = read_zip_entry(*archive, *manifest_entry, kMaxManifestBytes);
    if (!bytes.ok()) return failed(bytes.error());
    auto manifest = parse_modinfo(valid_utf8(*bytes), stem);
    if (!manifest.ok()) return failed(manifest.error());
    SharedIcon icon;
    // The default icon name is tried when the manifest gives no icon path and also when the path
    // it gives matches no entry. An icon that is found but cannot be read does not lead back to
    // the default.
    auto icon_entry = manifest->iconPath ? find_zip_entry(names, *manifest->iconPath) : std::nullopt;
    if (!icon_entry) icon_entry = find_zip_entry(names, kDefaultIconFileName);
    if (icon_entry) {
        // A failed icon read is dropped without an error: the mod is still returned with its
        // manifest applied, only without an icon.
        if (auto read = read_zip_entry(*archive, *icon_entry, kMaxIconBytes); read.ok())
            icon = IconBytes(read->begin(), read->end());
    }
    return ScannedMod{apply_manifest(mod, *manifest), icon};
}

// Whether the fast reader answered the whole archive itself, checking every answer it gave
// against libzip's.
bool fast_reader_agrees_with_libzip(const fs::path& path) {
    // The fast archive is local to this function, so it is closed again before the caller goes on
    // to scan_mod_entry. Held open any longer on the same thread, it would make the scan's own
    // attempt fall back to libzip.
    auto fast = FastZipArchive::open(path);
    // Declining the whole archive is no failure here. The caller compares the result with what the
    // case expects.
    if (!fast) return false;
    auto archive = open_zip_archive(path);
    EXPECT_TRUE(archive.ok()) << "the fast reader opened what libzip refuses";
    if (!archive.ok()) return false;
    // Order and spelling count as well as content, because find_zip_entry picks by position when
    // several folders hold the wanted file.
    EXPECT_EQ(fast->names(), zip_entry_names(*archive));
    bool answered = true;
    for (const std::string& name : fast->names()) {
        SCOPED_TRACE(name);
        auto expected = read_zip_entry(*archive, name, kMaxManifestBytes);
        std::string_view text;
        switch (fast->read_text(name, kMaxManifestBytes, text)) {
            case FastZipStatus::Read:
                EXPECT_TRUE(expected.ok()) << expected.error();
                if (expected.ok()) {
                    EXPECT_EQ(text, *expected);
                }
                break;
            case FastZipStatus::TooLarge:
                // When the fast reader reports an entry over the cap, libzip must refuse it too
                // and with this exact message. If libzip did read the entry, the word "read"
                // stands in and the comparison fails.
                EXPECT_EQ(expected.ok() ? std::string("read") : expected.error(),
                          name + " is too large");
                break;
            case FastZipStatus::Unusual:
                // One entry left to libzip is enough to make the result false, but the loop goes
                // on so that the remaining answers are still checked.
                answered = false;
        }
        IconBytes bytes;
        // Only a successful read is compared here. Other statuses do not change the result, which
        // rests on read_text alone.
        if (fast->read_bytes(name, kMaxIconBytes, bytes) == FastZipStatus::Read) {
            auto icon = read_zip_entry(*archive, name, kMaxIconBytes);
            EXPECT_TRUE(icon.ok()) << icon.error();
            if (icon.ok()) {
                EXPECT_EQ(std::string(bytes.begin(), bytes.end()), *icon);
            }
        }
    }
    return answered;
}

// Changes the first occurrence of `what` only in its first byte, so sizes and offsets stay as they
// were. `what` must occur in `bytes`, since the position found is used unchecked.
std::string with_byte_replaced(std::string bytes, const std::string& what, char by) {
    bytes[bytes.find(what)] = by;
    return bytes;
}

TEST(FastZipReader, OddArchivesReadAsLibzipReadsThem) {
    const TempDir dir;
    // Each call overwrites the same made.zip and returns its bytes as a string, so earlier results
    // stay valid after later calls.
    const auto libzip_bytes = [&](const std::vector<ZipEntry>& entries,
                                  const std::string& comment = "") {
        return tovrin::testing::read_file(testing::write_zip(dir / "made.zip", entries, comment));
    };
    const std::vector<RawZipEntry> plain = {{"modinfo.json", kManifest}, {"modicon.png", kIcon}};
    // The manifest is stored uncompressed so that its text appears literally in the file. The bad
    // CRC case relies on this: turning "Odd" into "Edd" alters the content while the recorded
    // checksum stays.
    const std::string stored_manifest =
        libzip_bytes({{"modinfo.json", kManifest, ZIP_CM_STORE}, {"modicon.png", kIcon}});
    const std::string one_entry = libzip_bytes({{"modinfo.json", kManifest}});

    struct Case {
        const char* name;
        std::string bytes;
        bool fast;  // read without libzip
    };
    // `fast` says who read the archive, not whether the mod is good: a missing or oversized
    // manifest is still answered without libzip. The literals with embedded zeros carry an
    // explicit length, without which they would end at the first zero. "M\x94" and "d" are
    // separate literals because the hex escape would otherwise take in the d.
    std::vector<Case> cases = {
        {"plain", testing::raw_zip(plain), true},
        {"archive comment", libzip_bytes({{"modinfo.json", kManifest}}, "made by hand"), true},
        {"stored entries", stored_manifest, true},
        {"data descriptors",
         testing::raw_zip({{"modinfo.json", kManifest, true, 8}, {"modicon.png", kIcon, false, 8}}),
         true},
        {"nested folder",
         libzip_bytes({ZipEntry::folder("MyMod/"), {"MyMod/modinfo.json", kManifest},
                       {"MyMod/textures/modicon.png", kIcon}}),
         true},
        {"missing manifest", libzip_bytes({{"readme.txt", "no manifest here"}}), true},
        {"UTF-8 names", libzip_bytes({{"Mød/modinfo.json", kManifest}, {"Mød/modicon.png", kIcon}}),
         true},
        {"extended time stamps",
         testing::raw_zip({{"modinfo.json", kManifest, true, 0, std::string("UT\x05\0\x01\0\0\0\0", 9)}}),
         true},
        {"manifest over the cap", testing::patch_central_field(one_entry, 24, kMaxManifestBytes + 1),
         true},
        {"CP437 names", testing::raw_zip({{"M\x94" "d/modinfo.json", kManifest}, {"modicon.png", kIcon}}),
         false},
        {"Zip64 end records", testing::with_zip64_entry_count(one_entry, 1), false},
        {"bad CRC", with_byte_replaced(stored_manifest, "Odd", 'E'), false},
        {"data before the archive", testing::raw_zip(plain, std::string(100, 'x')), false},
        {"truncated", one_entry.substr(0, one_entry.size() - 5), false},
        {"cut before the directory", one_entry.substr(0, one_entry.size() / 2), false},
        {"comment holding an end signature",
         testing::raw_zip(plain, "", std::string("PK\x05\x06", 4) + std::string(18, '\0')), false},
        {"repeated manifest name",
         testing::raw_zip({{"modinfo.json", kManifest}, {"modinfo.json", "{}"}}), false},
        {"empty file", "", false},
    };
    // Support for AES and bzip2 depends on how libzip was built, and write_zip needs it to create
    // the entry. Without it the case is left out and the test still passes.
    if (zip_encryption_method_supported(ZIP_EM_AES_256, 1)) {
        cases.push_back({"encrypted icon",
                         libzip_bytes({{"modinfo.json", kManifest},
                                       ZipEntry::encrypted("modicon.png", kIcon, "pw")}),
                         false});
    }
    if (zip_compression_method_supported(ZIP_CM_BZIP2, 1)) {
        cases.push_back(
            {"bzip2 manifest", libzip_bytes({{"modinfo.json", kManifest, ZIP_CM_BZIP2}}), false});
    }

    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of its own per case, so that no case is served from the zip scan cache.
        const fs::path path = dir / ("odd" + std::to_string(n++) + ".zip");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any reader opens it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(fast_reader_agrees_with_libzip(path), c.fast);

        const ScannedMod expected = read_with_libzip_only(path);
        const auto scanned = scan_mod_entry(path);
        ASSERT_TRUE(scanned.has_value());
        EXPECT_EQ(scanned->mod, expected.mod);
        EXPECT_TRUE(scanned->icon == expected.icon);
    }
}

// libzip weighs every end signature in the file's last 65,535 + 22 + 20 bytes. The reader looks
// at all of them too: one anywhere in that window leaves the archive to libzip, one just before
// it does not. The signatures sit in a stored last entry or in the comment, at every place of a
// 16-byte step at the window's start, before the directory and at the window's end.
TEST(FastZipReader, AnEndSignatureAnywhereInTheSearchWindowLeavesTheArchiveToLibzip) {
    const TempDir dir;
    // 65,577 bytes: the longest archive comment (65,535), an end record (22) and a Zip64 locator
    // (20).
    constexpr std::size_t kWindow = 0xFFFF + 22 + 20;
    const std::string signature("PK\x05\x06", 4);
    const std::string fake_end_record = signature + std::string(18, '\0');
    const auto archive = [&](std::string padding) {
        return testing::raw_zip({{"modinfo.json", kManifest},
                                 {"modicon.png", kIcon},
                                 {"padding.bin", std::move(padding), false}});
    };
    // The 70,000 bytes of padding exceed the window, so its start falls at least 4,423 bytes into
    // the padding (70,000 - 65,577), leaving room to put signatures on either side of it.
    const std::string layout = archive(std::string(70'000, 'x'));
    const std::size_t data_start = layout.find(std::string(70'000, 'x'));
    const std::size_t window_start = layout.size() - kWindow;

    struct Case {
        std::string name;
        std::string bytes;
        bool fast;
    };
    // `what` put at `at`, a position in the file inside the padding.
    const auto placed = [&](const std::string& what, std::size_t at) {
        std::string padding(70'000, 'x');
        padding.replace(at - data_start, what.size(), what);
        return archive(std::move(padding));
    };
    // A signature at window_start - 3 has its last byte on the window's first byte. It begins
    // outside the window, so it does not count and the archive stays with the fast reader.
    std::vector<Case> cases = {
        {"no signature", layout, true},
        {"a signature just before the window", placed(signature, window_start - 4), true},
        {"a signature ending at the window's first byte", placed(signature, window_start - 3),
         true},
        {"a signature at the window's first byte", placed(signature, window_start), false},
        {"a fake empty end record in the data", placed(fake_end_record, layout.size() - 5'000),
         false},
    };
    // 34 consecutive positions cover each alignment within a 16-byte step at least twice,
    // including signatures that straddle two steps.
    for (std::size_t step = 0; step < 34; ++step) {
        const std::size_t at = window_start + 1 + step;
        cases.push_back({"a signature at window byte " + std::to_string(at - window_start),
                         placed(signature, at), false});
    }
    const std::size_t data_end = data_start + 70'000;
    // At 4 the signature's last byte is the last byte of the padding. Larger values move it back
    // one byte at a time, to 39.
    for (std::size_t back = 4; back < 40; ++back) {
        cases.push_back({"a signature " + std::to_string(back) + " bytes before the data's end",
                         placed(signature, data_end - back), false});
    }

    // The last places of all, in the archive's comment.
    for (std::size_t shift = 0; shift < 18; ++shift) {
        // With shift 0, 22 bytes run from the signature to the end of the file, exactly the size
        // of an end record without a comment. Any later place would be too short to hold one.
        const std::string comment = signature + std::string(18 + shift, 'c');
        cases.push_back({"a signature " + std::to_string(shift) + " bytes before the last place",
                         testing::raw_zip({{"modinfo.json", kManifest}}, "", comment), false});
    }

    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / ("window" + std::to_string(n++) + ".zip");
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(fast_reader_agrees_with_libzip(path), c.fast);
        const ScannedMod expected = read_with_libzip_only(path);
        const auto scanned = scan_mod_entry(path);
        ASSERT_TRUE(scanned.has_value());
        EXPECT_EQ(scanned->mod, expected.mod);
        EXPECT_TRUE(scanned->icon == expected.icon);
    }
}

TEST(FastZipReader, ReadsLargeEntriesAcrossChunksAndRefusesASecondOpenOnOneThread) {
    const TempDir dir;
    std::string big;
    // Multiplying by 7919 modulo the prime 104729 gives 0, 7919, 15838 and so on without repeating
    // a value over this range, so a misplaced or doubled chunk shows up in the comparison. About
    // 50,000 rounds reach the size, which keeps the product within an int.
    for (int i = 0; big.size() < 300'000; ++i) big += std::to_string(i * 7919 % 104729) + ",";
    const auto path = testing::write_zip(
        dir / "big.zip", {{"stored.bin", big, ZIP_CM_STORE}, {"deflated.bin", big}});
    auto fast = FastZipArchive::open(path);
    ASSERT_TRUE(fast.has_value());
    for (const char* name : {"stored.bin", "deflated.bin"}) {
        SCOPED_TRACE(name);
        IconBytes bytes;
        ASSERT_EQ(fast->read_bytes(name, kMaxIconBytes, bytes), FastZipStatus::Read);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);
    }
    // The thread's buffers are taken while an archive is open; the scan then falls back.
    EXPECT_FALSE(FastZipArchive::open(path).has_value());
}

}  // namespace
}  // namespace tovrin::mods
