// Names, manifests and the listing of data backups.
#include <gtest/gtest.h>

#include "core/backups/backup_listing.h"
#include "core/backups/backup_manifest.h"
#include "core/backups/backup_naming.h"
#include "core/backups/backup_writer.h"
#include "core/mods/zip_builder.h"
#include "support/temp_dir.h"

namespace tovrin::backups {
namespace {

namespace fs = std::filesystem;
using tovrin::testing::TempDir;

// Checks how a backup's name yields its day sequence, how manifest text is parsed, and which
// entries of a backups folder are listed and in what order. The parser is fed hand-written JSON,
// because the listing tests take their manifests from write_backup_manifest and so never show it
// odd input. Each test works on plain strings or its own temporary folder, so they share no state
// and can run in any order.
TEST(BackupNaming, DaySequencesAndFreeNames) {
    const std::string day = "2025-03-07-";
    struct Case {
        const char* name;
        std::optional<std::uint32_t> sequence;
    };
    // A suffix after the digits is accepted (`_2.zip` still gives 4), but a `.tmp` ending gives no
    // sequence. 99999999999 is above the 32-bit limit of 4294967295 and is refused, not wrapped.
    for (const Case& c : std::vector<Case>{{"2025-03-07-007.zip", 7},
                                           {"2025-03-07-003", 3},
                                           {"2025-03-07-004_2.zip", 4},
                                           {"2025-03-07-003.zip.zip", 3},
                                           {"2025-03-07-+5", 5},
                                           {"2025-03-07-005.zip.tmp", std::nullopt},
                                           {"2025-03-07-abc", std::nullopt},
                                           {"2025-03-07--1", std::nullopt},
                                           {"2025-03-07-99999999999", std::nullopt},
                                           {"2025-03-06-009", std::nullopt}})
        EXPECT_EQ(backup_day_sequence(day, c.name), c.sequence) << c.name;

    TempDir temp;
    EXPECT_EQ(*next_backup_name(temp.path(), day), "2025-03-07-001");
    temp.write("2025-03-07-007.zip", "");
    temp.write("2025-03-07-003/x", "");
    temp.write("2025-03-06-999.zip", "");
    // The next number is the day's highest plus one, so the gaps below 7 stay unused. The folder
    // with 003 and the zip with 007 both belong to this day, while 999 belongs to the day before.
    EXPECT_EQ(*next_backup_name(temp.path(), day), "2025-03-07-008");
    temp.write("2025-03-07-999.zip", "");
    EXPECT_EQ(*next_backup_name(temp.path(), day), "2025-03-07-1000");
}

// A backups folder whose text holds a NUL would be cut there by the system, so every name would
// look taken: it is refused, and the name search itself ends whatever answers.
TEST(BackupNaming, ABackupsFolderWithANulIsRefusedAndTheNameSearchEnds) {
    TempDir temp;
    fs::create_directories(temp / "cut here");
    // The explicit length 6 keeps the NUL and the five letters after it; a plain literal would end
    // at the NUL. Cut there, the path would name the existing folder `cut here`, which must still
    // be empty at the end.
    const fs::path with_nul((temp / "cut here").string() + std::string("\0after", 6));
    EXPECT_FALSE(next_backup_name(with_nul, "2025-03-07-").ok());
    temp.write("data/clientsettings.json", "{}");
    auto made = write_data_backup({with_nul, temp / "data", std::nullopt, nullptr, {}});
    ASSERT_FALSE(made.ok());
    EXPECT_NE(made.error().text().find("a path cannot contain a NUL character"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(temp / "cut here"));
}

TEST(BackupManifest, ReadsLenientlyButNeverAKeyTwice) {
    const std::string hash(64, 'a');
    struct Case {
        std::string text;
        bool reads;
    };
    // Key case, unknown keys, a byte order mark, trailing white space and a missing id are
    // tolerated. A repeated key, also in another case, text after the object and a value of the
    // wrong type are not.
    const std::vector<Case> cases = {
        {"{\"id\":\"x\",\"createdOnUtc\":\"t\",\"saves\":[{\"relativePath\":\"w\",\"hash\":\"" + hash +
             "\",\"isDirectory\":true,\"size\":3}],\"extra\":1}",
         true},
        {"\xEF\xBB\xBF{\"Id\":\"x\",\"CreatedOnUtc\":\"t\"}", true},
        {"{\"CreatedOnUtc\":\"t\"}  \n", true},
        {"{\"Id\":\"x\",\"Id\":\"y\",\"CreatedOnUtc\":\"t\"}", false},
        {"{\"Id\":\"x\",\"id\":\"y\",\"CreatedOnUtc\":\"t\"}", false},
        {"{\"CreatedOnUtc\":\"t\"} x", false},
        {"{\"CreatedOnUtc\":5}", false},
        {"{\"Saves\":[{\"Size\":\"big\"}]}", false},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_backup_manifest(c.text).has_value(), c.reads) << c.text;
    const auto manifest = parse_backup_manifest(cases[0].text);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->saves.at(0), (SaveRef{"w", hash, true, 3}));
}

TEST(BackupManifest, SaveHashesAndRelativePathsMustBePlain) {
    EXPECT_TRUE(is_save_hash(std::string(64, 'F')));
    EXPECT_TRUE(is_save_hash(std::string(64, 'f')));
    EXPECT_FALSE(is_save_hash("../.."));
    EXPECT_FALSE(is_save_hash(std::string(63, 'A') + "G"));
    EXPECT_FALSE(is_save_hash(std::string(65, 'A')));
    for (const char* plain : {"w.vcdbs", "a/b", "a\\b"}) EXPECT_TRUE(is_plain_relative_path(plain));
    // Backslashes count as separators too, so `..\b` is refused just like `a/../b`, while `a\b`
    // above passes.
    for (const char* bad : {"", "..", "a/../b", "..\\b", "/abs", "C:x", "a//b", "./a"})
        EXPECT_FALSE(is_plain_relative_path(bad)) << bad;
}

TEST(BackupListing, ListsReadableBackupsNewestFirstAndNothingElse) {
    TempDir temp;
    // Every manifest carries the id `x`, so the ids expected below can come only from the entry
    // names.
    const auto manifest = [](const char* created) {
        return write_backup_manifest({"x", created, "/data", "1.21", {}, {}});
    };
    temp.write("b/older/data-backup.json", manifest("2024-05-01T10:00:00Z"));
    temp.write("b/same time/data-backup.json", manifest("2024-05-01T12:00:00+02:00"));
    temp.write("b/naive/data-backup.json", manifest("2024-05-01T10:00:00.123456"));
    temp.write("b/undated/data-backup.json", manifest("not a time"));
    temp.write("b/empty time/data-backup.json", manifest(""));
    // `.saves` has the newest date and would come first if it were listed. `.SAVES` differs only
    // in case and is listed as an ordinary backup.
    temp.write("b/.saves/data-backup.json", manifest("2030-01-01T00:00:00Z"));
    temp.write("b/.SAVES/data-backup.json", manifest("2029-01-01T00:00:00Z"));
    temp.write("b/notes.txt", "text");
    mods::testing::write_zip(temp / "b" / "NEW.ZIP",
                             {{"data-backup.json", manifest("2025-01-01T00:00:00Z")}});
    mods::testing::write_zip(temp / "b" / "writing.zip.tmp",
                             {{"data-backup.json", manifest("2026-01-01T00:00:00Z")}});
    mods::testing::write_zip(temp / "b" / "no manifest.zip", {{"Data/x", "x"}});

    std::vector<std::string> ids;
    std::vector<std::optional<double>> times;
    for (const BackupSummary& summary : list_backups(temp / "b")) {
        ids.push_back(summary.id);
        times.push_back(summary.created_ms);
    }
    // Left out are the empty time, `.saves`, the text file, the `.tmp` zip and the zip without a
    // manifest. An unreadable time is still listed, but last and without a date.
    ASSERT_EQ(ids.size(), 6u);
    EXPECT_EQ(ids[0], ".SAVES");
    EXPECT_EQ(ids[1], "NEW.ZIP");
    EXPECT_EQ(ids[2], "naive");
    EXPECT_EQ(ids.back(), "undated");
    // A time without an offset is read as UTC, and .123456 seconds become 123 whole milliseconds.
    // The next two are the same instant, 12:00+02:00 being 10:00Z, so their ids aren't checked.
    EXPECT_EQ(times[2], 1714557600123.0);
    EXPECT_EQ(times[3], 1714557600000.0);
    EXPECT_EQ(times[4], 1714557600000.0);
    EXPECT_EQ(times[5], std::nullopt);
    EXPECT_TRUE(list_backups(temp / "missing").empty());
}

TEST(BackupListing, AManifestFailingItsChecksumIsNotABackup) {
    TempDir temp;
    const std::string text = write_backup_manifest({"x", "2024-05-01T10:00:00Z", "/d", {}, {}, {}});
    const fs::path zip = mods::testing::write_zip(
        temp / "b" / "damaged.zip", {{"data-backup.json", text, ZIP_CM_STORE}});
    std::string bytes = tovrin::testing::read_file(zip);
    // The parser ignores key case, so the changed text would still read as a manifest; only the
    // entry's checksum gives the damage away.
    bytes[bytes.find("CreatedOnUtc")] = 'c';  // stored, so the text is in the clear
    temp.write("b/damaged.zip", bytes);
    EXPECT_EQ(read_backup_manifest_checked(zip).error(), ManifestFault::Unreadable);
    EXPECT_TRUE(list_backups(temp / "b").empty());
}

}  // namespace
}  // namespace tovrin::backups
