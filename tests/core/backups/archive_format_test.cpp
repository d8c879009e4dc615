// The zip a data backup writes, checked by readers we did not write: unzip -t and Python's
// zipfile (entry order, attributes, times, methods and the Zip64 field of every local header).
#include <algorithm>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/backups/backup_fixture.h"
#include "core/backups/backup_manifest.h"
#include "core/backups/backup_writer.h"
#include "core/backups/save_store.h"
#include "core/backups/zip_tail_reader.h"
#include "core/backups/zip_writer.h"
#include "core/log/core_log.h"
#include "support/temp_dir.h"

namespace tovrin::backups {
namespace {

namespace fs = std::filesystem;
using tovrin::testing::TempDir;

// The script prints every entry name on its own line, then one PROBLEM line for each rule broken,
// and still exits with 0, so a caller has to search the output as well as check the exit code.
// zipfile takes sizes from the central directory, so the script unpacks each local header itself:
// 30 fixed bytes, then the name, then the extra data. It walks the extra data as id and length
// pairs. Id 1 is the Zip64 field, whose two 64-bit values, uncompressed size first, must match the
// central directory.
constexpr const char* kZipCheck = R"PY(
import json, struct, sys, zipfile
path = sys.argv[1]
problems = []
with zipfile.ZipFile(path) as z:
    if z.testzip() is not None:
        problems.append("bad crc")
    infos = z.infolist()
    names = [i.filename for i in infos]
    print("\n".join(names))
    if names[-1] != "data-backup.json":
        problems.append("manifest not last")
    raw = open(path, "rb").read()
    for i in infos:
        if i.date_time != (1980, 1, 1, 0, 0, 0):
            problems.append("time of " + i.filename)
        mode = i.external_attr >> 16
        if i.filename == "Data/Saves/":
            if mode != 0o40755 or i.compress_type != zipfile.ZIP_STORED:
                problems.append("saves entry")
        elif mode != 0 or i.compress_type != zipfile.ZIP_DEFLATED:
            problems.append("attributes of " + i.filename)
        off = i.header_offset
        sig, _, _, _, _, _, _, csize, usize, nlen, xlen = struct.unpack("<IHHHHHIIIHH", raw[off:off + 30])
        extra = raw[off + 30 + nlen: off + 30 + nlen + xlen]
        ids = []
        at = 0
        while at + 4 <= len(extra):
            hid, hlen = struct.unpack("<HH", extra[at:at + 4])
            ids.append(hid)
            if hid == 1:
                u, c = struct.unpack("<QQ", extra[at + 4:at + 20])
                if u != i.file_size or c != i.compress_size:
                    problems.append("zip64 sizes of " + i.filename)
            at += 4 + hlen
        if 1 not in ids:
            problems.append("no zip64 field in " + i.filename)
    json.loads(z.read("data-backup.json"))
for p in problems:
    print("PROBLEM", p)
)PY";

// The fixture folder holds two saves plus things a backup must skip. unzip checks that the archive
// can be read, Python checks its layout, and the manifest is then read back with the project's own
// reader and compared with the call's arguments.
TEST(ArchiveFormat, ReadersWeDidNotWriteAcceptTheBackupAndSeeItsLayout) {
    TempDir temp;
    const fs::path data = testing::make_data_folder(temp);
    const fs::path backups_dir = temp / "backups";
    // The version goes in as "1.21.5 (stable)" and is expected in the manifest as "1.21.5", so
    // this input also covers dropping the suffix.
    auto made = write_data_backup({backups_dir, data, "1.21.5 (stable)", nullptr, {}});
    ASSERT_TRUE(made.ok()) << made.error().text();
    const fs::path zip = made->path;
    EXPECT_EQ(made->id, fs::path(zip).filename().string());
    EXPECT_EQ(made->save_count, 2u);

    // With -t, unzip inflates every entry and compares its CRC without writing any files, so exit
    // code 0 covers the data as well as the headers.
    auto unzip =
        testing::run_tool({"/usr/bin/unzip", "-t", "-q", zip.string()}, temp / "scratch-unzip");
    EXPECT_EQ(unzip.exit_code, 0) << unzip.out << unzip.err;

    const fs::path script = temp.write("check.py", kZipCheck);
    auto python =
        testing::run_tool({"/usr/bin/python3", script.string(), zip.string()}, temp / "scratch-py");
    // This has to stop the test, because the searches below for text that must be absent would all
    // pass on the empty output of a script that died early.
    ASSERT_EQ(python.exit_code, 0) << python.err;
    EXPECT_EQ(python.out.find("PROBLEM"), std::string::npos) << python.out;
    // Walk order within each folder follows the listing, so compare as a set plus the fixed tail.
    EXPECT_NE(python.out.find("Data/Mods/a.zip\n"), std::string::npos);
    EXPECT_NE(python.out.find("Data/ModConfig/b.json\n"), std::string::npos);
    EXPECT_NE(python.out.find("Data/clientsettings.json\n"), std::string::npos);
    // The match runs across the line break, so it pins the order too: the Saves folder entry comes
    // directly before the manifest, with nothing in between.
    EXPECT_NE(python.out.find("Data/Saves/\ndata-backup.json"), std::string::npos) << python.out;
    EXPECT_EQ(python.out.find("Cache"), std::string::npos) << "the cache is left out";
    EXPECT_EQ(python.out.find("loop"), std::string::npos) << "a link is never entered";
    EXPECT_EQ(python.out.find("world.vcdbs"), std::string::npos) << "saves go to the store";

    const auto manifest = read_backup_manifest(zip);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->vintage_story_version, "1.21.5");
    EXPECT_EQ(manifest->source_data_directory, data.string());
    // The creation time differs on each run, so only its length is compared: 27 characters, with
    // six fraction digits and the closing Z.
    EXPECT_EQ(manifest->created_on_utc.size(), std::string("2025-03-07T18:04:05.123456Z").size());
    // The archive holds no save data, so a backup is complete only if each save its manifest names
    // has a well-formed hash and exists in the store beside the archives.
    for (const SaveRef& save : manifest->saves) {
        EXPECT_TRUE(is_save_hash(save.hash));
        EXPECT_TRUE(fs::exists(saves_store_path(backups_dir, save))) << save.relative_path;
    }
}

TEST(ArchiveFormat, ManyPiecesOfOneFileJoinIntoOneValidStream) {
    TempDir temp;
    const fs::path data = temp / "data";
    // Several pieces, compressible and not (stored blocks), joined both ways, a last piece of
    // noise (its final block stored), and an empty file.
    const std::size_t noise_size = 3 * kPieceSize + 17 + kPieceSize * 3 / 2 - 17;
    // Counted in units of kPieceSize, the noise ends 17 bytes past 3, the letters end 17 bytes
    // past 5, and the file ends at 6.5. The odd 17 bytes put both changes of content inside a
    // piece instead of on its edge, and the last piece is a short one.
    std::string mixed = testing::noise(3 * kPieceSize + 17, 9) + std::string(kPieceSize * 2, 'a') +
                        testing::noise(kPieceSize * 3 / 2 - 17, 10);
    temp.write("data/big.bin", mixed);
    temp.write("data/empty.txt", "");
    auto made = write_data_backup({temp / "backups", data, std::nullopt, nullptr, {}});
    ASSERT_TRUE(made.ok()) << made.error().text();
    auto unzip = testing::run_tool(
        {"/usr/bin/unzip", "-q", made->path, "-d", (temp / "out").string()}, temp / "scratch");
    ASSERT_EQ(unzip.exit_code, 0) << unzip.out << unzip.err;
    // Comparing the extracted bytes with the source catches pieces that were lost, repeated or
    // joined in the wrong order.
    EXPECT_EQ(tovrin::testing::read_file(temp / "out" / "Data" / "big.bin"), mixed);
    EXPECT_TRUE(fs::exists(temp / "out" / "Data" / "empty.txt"));
    // The noise is kept at its size and the run of letters is compressed.
    EXPECT_LT(fs::file_size(made->path), noise_size + noise_size / 500 + 8192);
    const auto manifest = read_backup_manifest(made->path);
    ASSERT_TRUE(manifest);
    // No version was passed in, and this must come back as no value, not as an empty string.
    EXPECT_EQ(manifest->vintage_story_version, std::nullopt);
    EXPECT_TRUE(manifest->saves.empty());
}

TEST(ArchiveFormat, ManifestTextHasTheFixedShape) {
    // The last member is left empty and has no key in the expected text below.
    DataBackupManifest manifest{"2025-03-07-001",
                                "2025-03-07T18:04:05.123456Z",
                                "/data",
                                std::nullopt,
                                {{"world.vcdbs", std::string(64, 'A'), false, 1048576}},
                                {}};
    // The text is compared byte for byte: two-space indents, no newline at the end, a missing
    // version written as null instead of being left out, and the whole number 1048576 written as
    // 1048576.0.
    EXPECT_EQ(
        write_backup_manifest(manifest),
        "{\n  \"Id\": \"2025-03-07-001\",\n  \"CreatedOnUtc\": \"2025-03-07T18:04:05.123456Z\",\n"
        "  \"SourceDataDirectory\": \"/data\",\n  \"VintageStoryVersion\": null,\n"
        "  \"Saves\": [\n    {\n      \"RelativePath\": \"world.vcdbs\",\n      \"Hash\": \"" +
            std::string(64, 'A') +
            "\",\n      \"IsDirectory\": false,\n      \"Size\": 1048576.0\n    }\n  ]\n}");
    // Reading the text back must undo both special forms: null becomes no version, and 1048576.0
    // becomes the integer size again.
    EXPECT_EQ(parse_backup_manifest(write_backup_manifest(manifest)), manifest);
}

}  // namespace
}  // namespace tovrin::backups

namespace tovrin::backups {
namespace {

// Small files are read by the workers, larger ones in pieces by the reader: either way a file that
// can't be opened is named in the log and in what the backup left out.
TEST(ArchiveFormat, AFileThatCannotBeOpenedGetsNoEntryAndIsNamed) {
    TempDir temp;
    const fs::path kept = temp.write("data/kept.txt", "kept");
    const fs::path big = temp.write("data/big.bin", testing::noise(300 * 1024, 3));
    // The list is built by hand so that it can name files that don't exist. The last number is the
    // size, which decides the route: 4 bytes goes to the workers, while 1 MiB and 300 KiB are read
    // in pieces. Each route gets one missing file and one real one.
    const std::vector<DataFile> files = {
        {(temp / "data" / "gone.txt").native(), "gone.txt", 4},
        {kept.native(), "kept.txt", 4},
        {(temp / "data" / "gone.bin").native(), "gone.bin", 1 << 20},
        {big.native(), "big.bin", 300 * 1024}};
    std::vector<std::string> warnings;
    // Warnings can come from the reader and from worker threads at once, so the sink locks before
    // it touches the vector.
    std::mutex warnings_lock;
    const auto previous = core_log::install_sink(
        [&](core_log::Level level, std::string_view, const std::string& text) {
            const std::lock_guard hold(warnings_lock);
            // Other levels are dropped, so the exact count of two below isn't upset by ordinary
            // messages.
            if (level == core_log::Level::Warn) warnings.push_back(text);
        });
    const fs::path zip_path = temp / "out.zip";
    const int fd = ::open(zip_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ZipWriter zip(fd);
    ArchiveProgress progress;
    std::vector<std::string> left_out;
    // The call must succeed even though two of the four files are missing: a file that can't be
    // opened is reported through left_out and doesn't fail the backup.
    ASSERT_TRUE(
        write_data_entries(zip, files, zip_path, temp / "data", nullptr, progress, left_out).ok());
    // finish comes before close because the writer still needs the descriptor for the end of the
    // archive, without which unzip couldn't list it.
    ASSERT_TRUE(zip.finish().ok());
    ::close(fd);
    // The sink refers to this test's local vector and mutex, so the previous one goes back before
    // they are destroyed.
    core_log::install_sink(previous);

    // The reader and the writer each name what they could not open, in either order.
    ASSERT_EQ(warnings.size(), 2u);
    // Sorting gives a fixed order as long as both messages read the same up to the file name,
    // where "gone.bin" sorts before "gone.txt".
    std::sort(warnings.begin(), warnings.end());
    EXPECT_NE(warnings[0].find("gone.bin"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("gone.txt"), std::string::npos) << warnings[1];
    std::sort(left_out.begin(), left_out.end());
    EXPECT_EQ(left_out, (std::vector<std::string>{"gone.bin", "gone.txt"}));
    const auto listing =
        testing::run_tool({"/usr/bin/unzip", "-Z1", zip_path.string()}, temp / "s");
    // The -Z1 option prints bare names in archive order, so this also shows that the real files
    // keep their order in the list when the missing ones between them drop out.
    EXPECT_EQ(listing.out, "Data/kept.txt\nData/big.bin\n");
    const auto tested = testing::run_tool({"/usr/bin/unzip", "-tq", zip_path.string()}, temp / "t");
    EXPECT_EQ(tested.exit_code, 0) << tested.out;
}

}  // namespace
}  // namespace tovrin::backups

namespace tovrin::backups {
namespace {

// The classic end record counts entries in 16 bits, so it can't go past 65535. With 70000 entries
// a cut-off count would read 4464, and the right number can come only from the Zip64 records.
TEST(ArchiveFormat, MoreEntriesThanTheClassicEndRecordHoldsGetTheZip64EndRecords) {
    TempDir temp;
    const fs::path zip_path = temp / "many.zip";
    const int fd = ::open(zip_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ZipWriter zip(fd);
    constexpr int kEntries = 70000;
    for (int i = 0; i < kEntries; ++i)
        ASSERT_TRUE(write_small_entry(zip, "Data/" + std::to_string(i), "x", zip_path).ok());
    ASSERT_TRUE(zip.finish().ok());
    ::close(fd);
    const fs::path script =
        temp.write("count.py",
                   "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                   "print(len(z.infolist()), z.read('Data/69999').decode(), z.testzip())\n");
    const auto python =
        testing::run_tool({"/usr/bin/python3", script.string(), zip_path.string()}, temp / "s");
    // The three values are the entry count, the content of the last entry, and None from testzip,
    // which means that no entry had a bad CRC.
    EXPECT_EQ(python.out, "70000 x None\n") << python.err;
    // The last entry read from the end records, as a backup's manifest is.
    EXPECT_EQ(read_last_zip_entry(zip_path, "Data/69999", 1024), "x");
    // The first entry does exist, but the function answers only for the one at the end, so asking
    // for another name gives no value.
    EXPECT_EQ(read_last_zip_entry(zip_path, "Data/0", 1024), std::nullopt);
}

}  // namespace
}  // namespace tovrin::backups
