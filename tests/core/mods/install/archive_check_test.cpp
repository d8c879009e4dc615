/*
 * Checks the test that decides whether a downloaded file is a mod archive: it must open as a zip
 * and hold an entry named modinfo.json. Each way to fail has its own error, and all of them name
 * the archive's path or kind of I/O failure.
 */
#include "core/mods/install/archive_check.h"

#include <gtest/gtest.h>

#include "core/core_error.h"
#include "core/mods/install/zip_fixture.h"
#include "support/temp_dir.h"

namespace tovrin::mods {
namespace {

using testing::ZipEntry;

TEST(CheckModArchive, FindsTheManifestAtAnyDepthIgnoringAsciiCase) {
    testing::TempDir dir;
    const auto archive = dir / "mod.zip";
    // A backslash separates folders just as a slash does, so win\modinfo.json counts as a manifest
    // inside win.
    for (const char* name : {"modinfo.json", "Sub/Deeper/ModInfo.JSON", "win\\modinfo.json"}) {
        testing::write_zip(archive, {{name, "{}", std::nullopt}});
        EXPECT_TRUE(check_mod_archive(archive).ok()) << name;
    }
}

TEST(CheckModArchive, RefusesWhatIsNoModArchive) {
    testing::TempDir dir;
    const auto text_file = dir.write("mod.zip", "not a zip at all");
    auto refused = check_mod_archive(text_file);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text(),
              "I/O error at " + text_file.string() +
                  ": The downloaded file is not a valid Vintage Story mod archive.");

    const auto no_manifest = dir / "other.zip";
    // The last part of the entry's path must match as a whole; a longer name that begins or ends
    // with modinfo.json is not enough.
    testing::write_zip(no_manifest, {{"modinfo.json.bak", "{}", std::nullopt},
                                     {"xmodinfo.json", "{}", std::nullopt}});
    refused = check_mod_archive(no_manifest);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text(),
              "I/O error at " + no_manifest.string() +
                  ": The downloaded file does not contain a modinfo.json manifest.");

    refused = check_mod_archive(dir / "missing.zip");
    ASSERT_FALSE(refused.ok());
    // A missing file keeps its own error kind, so callers can tell it from a file that is no zip.
    EXPECT_EQ(refused.error().io_kind(), IoKind::NotFound);
}

}  // namespace
}  // namespace tovrin::mods
