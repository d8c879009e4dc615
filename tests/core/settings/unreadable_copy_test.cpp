// A settings file that does not load is kept beside itself before a save replaces it.
#include <regex>

#include <gtest/gtest.h>

#include "core/settings/settings_file.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using namespace std::string_literals;

// The player's data in a file that one bad value keeps from loading.
constexpr std::string_view broken_file =
    R"({"profiles":[{"name":"Modded","gameDirectory":"/g"}],"favouriteMods":["a"],"theme":null})";

// Matches on the marker in the middle of the name, so a copy counts whatever its date and time.
// The folder has to exist, because directory_iterator throws on a missing one.
std::vector<fs::path> copies_in(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Follows the whole course: a file that does not load, the copy, the save over the original, and a
// second call that finds nothing left to keep.
TEST(UnreadableSettingsCopy, KeepsTheFileBeforeTheFirstSaveReplacesIt) {
    TempDir dir;
    dir.write("tovrin3-settings.json", broken_file);
    // Makes sure the fixture text really fails to load; if it loaded, the next call would have
    // nothing to keep.
    ASSERT_FALSE(load_settings(dir.path()).ok());

    auto kept = keep_unreadable_settings_copy(dir.path());
    ASSERT_TRUE(kept.ok()) << kept.error().text();
    // The result has two layers: success or error, and inside a success a path that is empty when
    // no copy was needed. Both must be checked before the double dereference.
    ASSERT_TRUE(kept->has_value());
    const fs::path copy = **kept;
    EXPECT_EQ(copy.parent_path(), dir.path());
    // regex_match has to cover the whole name, so extra text before or after the eight date digits
    // and six time digits fails.
    EXPECT_TRUE(std::regex_match(copy.filename().string(),
                                 std::regex(R"(tovrin3-settings\.unreadable-\d{8}-\d{6}\.json)")))
        << copy;
    EXPECT_EQ(read_file(copy), broken_file);
    EXPECT_EQ(unreadable_settings_copy_note(copy),
              "The settings file could not be read; its old content was kept in " + copy.string() +
                  " before new settings are saved over it");

    // The save that follows replaces the file; the copy stays, and no further copy is made.
    ASSERT_TRUE(save_settings(dir.path(), default_settings()).ok());
    EXPECT_EQ(read_file(copy), broken_file);
    // The saved defaults load, so this call succeeds with an empty path.
    auto again = keep_unreadable_settings_copy(dir.path());
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again->has_value());
    EXPECT_EQ(copies_in(dir.path()).size(), 1u);
}

TEST(UnreadableSettingsCopy, CopiesBytesThatAreNotTextExactly) {
    TempDir dir;
    // The s suffix keeps the full length of six bytes; as a plain C string the text would end at
    // the zero byte, after three.
    const std::string bytes = "\xFF\xFE{\0\"\x01"s;
    dir.write("tovrin3-settings.json", bytes);
    auto kept = keep_unreadable_settings_copy(dir.path());
    ASSERT_TRUE(kept.ok() && kept->has_value());
    EXPECT_EQ(read_file(**kept), bytes);
}

TEST(UnreadableSettingsCopy, EveryCopyGetsItsOwnName) {
    TempDir dir;
    dir.write("tovrin3-settings.json", broken_file);
    auto first = keep_unreadable_settings_copy(dir.path());
    // The name's time stops at seconds, so two calls in a row mostly fall on the same one. The
    // second copy still needs another name and must not overwrite the first.
    auto second = keep_unreadable_settings_copy(dir.path());
    ASSERT_TRUE(first.ok() && first->has_value() && second.ok() && second->has_value());
    EXPECT_NE(**first, **second);
    EXPECT_EQ(read_file(**second), broken_file);
    EXPECT_EQ(copies_in(dir.path()).size(), 2u);
}

TEST(UnreadableSettingsCopy, NothingToKeepWhenTheFileLoadsOrIsMissing) {
    TempDir dir;
    // A folder that does not exist counts as nothing to keep, not as an error, and the call must
    // not create it.
    auto missing = keep_unreadable_settings_copy(dir / "none");
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->has_value());
    EXPECT_FALSE(fs::exists(dir / "none"));

    dir.write("tovrin3-settings.json", R"({"theme":"light"})");
    auto loads = keep_unreadable_settings_copy(dir.path());
    ASSERT_TRUE(loads.ok());
    EXPECT_FALSE(loads->has_value());
    EXPECT_TRUE(copies_in(dir.path()).empty());
}

TEST(UnreadableSettingsCopy, FailsWhenTheFileCannotBeReadAtAll) {
    TempDir dir;
    // A folder in the file's place does not load, and cannot be copied either.
    fs::create_directories(dir / "tovrin3-settings.json");
    auto kept = keep_unreadable_settings_copy(dir.path());
    ASSERT_FALSE(kept.ok());
    // The failure comes back as an I/O error, which a caller can tell from the empty success
    // above.
    EXPECT_TRUE(kept.error().is_io());
    EXPECT_TRUE(copies_in(dir.path()).empty());
}

TEST(UnreadableSettingsCopy, NameCarriesTheLocalDateAndTime) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so tm_mon 2 is March and comes out as 03.
    // The other one-digit values check the padding with zeros.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 8;
    when.tm_sec = 9;
    EXPECT_EQ(unreadable_settings_copy_name(when),
              "tovrin3-settings.unreadable-20240305-070809.json");
}

}  // namespace
}  // namespace tovrin
