// Reading one candidate: its kind, its record, its manifest and its icon, from real zip files,
// folders and loose code files.
#include "core/mods/mod_entry.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/mods/manifest.h"
#include "support/temp_dir.h"
#include "zip_builder.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;
using testing::write_mod_zip;
using testing::write_zip;
using testing::ZipEntry;
using tovrin::testing::TempDir;

const std::string kManifest = R"({"modid": "carryon", "name": "Carry On", "version": "1.0"})";

// Moves the result out, or records a failure and returns an empty ScannedMod so that the calling
// test can go on. For paths expected not to be mods, the tests call scan_mod_entry directly.
ScannedMod scan_ok(const fs::path& path) {
    auto scanned = scan_mod_entry(path);
    EXPECT_TRUE(scanned.has_value()) << path;
    return scanned ? std::move(*scanned) : ScannedMod{};
}

IconBytes bytes_of(const std::string& text) { return IconBytes(text.begin(), text.end()); }

TEST(ScanModEntry, KindFromFolderOrExtension) {
    const TempDir dir;
    // Differs from the next entry only in letter case, so the test needs a file system that tells
    // the two names apart.
    write_mod_zip(dir / "Mods/Foo.zip/modinfo.json", kManifest);  // a folder named Foo.zip
    write_mod_zip(dir / "Mods/Foo.ZIP", kManifest);
    dir.write("Mods/Foo.Cs", "class A {}");
    dir.write("Mods/1Tool.dll", "MZ");
    // std::filesystem treats a leading dot as part of the stem, so ".zip" has no extension and is
    // not taken for an archive.
    dir.write("Mods/.zip", "");
    dir.write("Mods/readme.txt", "hi");
    dir.write("Mods/noext", "hi");
    fs::create_directories(dir / "Mods/EmptyFolder");
    // In a folder the manifest must lie directly inside; one level deeper does not count.
    dir.write("Mods/Nested/sub/modinfo.json", kManifest);
    dir.write("Mods/Upper/MODINFO.JSON", kManifest);

    struct Case {
        const char* name;
        std::optional<ModSourceKind> kind;
    };
    // Being a folder is decided before the extension is looked at, which is why Foo.zip is a
    // Folder here. Extensions match in any letter case, and a missing path gives no entry rather
    // than an error.
    const std::vector<Case> cases = {
        {"Foo.zip", ModSourceKind::Folder},
        {"Foo.ZIP", ModSourceKind::Zip},
        {"Foo.Cs", ModSourceKind::SourceCode},
        {"1Tool.dll", ModSourceKind::Assembly},
        {".zip", std::nullopt},
        {"readme.txt", std::nullopt},
        {"noext", std::nullopt},
        {"EmptyFolder", std::nullopt},
        {"Nested", std::nullopt},
        {"Upper", ModSourceKind::Folder},
        {"missing.zip", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto scanned = scan_mod_entry(dir / "Mods" / c.name);
        // Ends the test on a mismatch, so when scanned holds a value, c.kind below holds one too.
        ASSERT_EQ(scanned.has_value(), c.kind.has_value());
        if (scanned) {
            EXPECT_EQ(scanned->mod.sourceKind, *c.kind);
        }
    }
}

TEST(ScanModEntry, LooseCodeFiles) {
    const TempDir dir;
    const auto path = dir.write("1Tool.dll", "MZ....");
    const ScannedMod scanned = scan_ok(path);
    const InstalledMod& mod = scanned.mod;
    EXPECT_EQ(mod.key, path.string());
    EXPECT_EQ(mod.sourcePath, path.string());
    EXPECT_EQ(mod.fileName, "1Tool.dll");
    EXPECT_EQ(mod.name, "1Tool");
    // Derived from the stem by the rules of mod_id_from_name: "1Tool" is lower-cased to "1tool"
    // and gets an "m" because it starts with a digit.
    EXPECT_EQ(mod.modId, "m1tool");
    EXPECT_EQ(mod.sizeBytes, 6.0);
    EXPECT_TRUE(mod.modifiedMs.has_value());
    EXPECT_EQ(mod.description,
              "This code mod is not packaged with a modinfo.json file. Pack the mod into a zip or "
              "folder with modinfo.json so it can be managed.");
    // A loose code file is still listed as a mod, and active; the error only says why its details
    // are thin.
    EXPECT_EQ(mod.error, "Metadata unavailable for code-only mods.");
    EXPECT_TRUE(mod.isActive);
    EXPECT_FALSE(scanned.icon.has_value());
}

TEST(ScanModEntry, ZipModWithManifestInAFolderAndIcons) {
    const TempDir dir;
    // The iconpath is resolved from the folder that holds the manifest, here CarryOn. It matches
    // the entry although that one differs in letter case and uses a backslash as separator. The
    // default modicon.png is present too, so the test also shows that the named icon wins.
    const auto path = write_zip(
        dir / "carry.zip",
        {{"CarryOn/modinfo.json", R"({"modid": "carryon", "iconpath": "assets/icon.png"})"},
         {"CarryOn/Assets\\Icon.png", "PNG-named"},
         {"CarryOn/modicon.png", "PNG-default"}});
    const ScannedMod scanned = scan_ok(path);
    EXPECT_EQ(scanned.mod.modId, "carryon");
    EXPECT_EQ(scanned.mod.name, "carry");  // the stem stands in for the missing name
    EXPECT_EQ(scanned.mod.error, std::nullopt);
    EXPECT_EQ(scanned.icon, bytes_of("PNG-named"));

    // The named icon does not exist, so the search falls back to modicon.png, which in an archive
    // is found even inside a subfolder.
    const auto fallback = write_zip(
        dir / "fallback.zip",
        {{"modinfo.json", R"({"iconpath": "gone.png"})"}, {"textures/modicon.png", "PNG-deep"}});
    EXPECT_EQ(scan_ok(fallback).icon, bytes_of("PNG-deep"));

    // The icon is 5 << 20 = 5242880 bytes, too large to be taken. That costs the mod its icon
    // only: the manifest is read and no error is set.
    const auto big = write_zip(
        dir / "big.zip", {{"modinfo.json", kManifest}, {"modicon.png", std::string(5 << 20, 'i')}});
    const ScannedMod big_icon = scan_ok(big);
    EXPECT_FALSE(big_icon.icon.has_value());
    EXPECT_EQ(big_icon.mod.error, std::nullopt);
}

TEST(ScanModEntry, UnreadableZipsAreListedWithTheirError) {
    const TempDir dir;
    // The JSON text is 14 bytes long and the padding fills it up to exactly the limit. Trailing
    // spaces are valid JSON, so size alone decides the outcome; OverCap gets one space more.
    const std::string at_cap = R"({"modid": "x"})" + std::string(kMaxManifestBytes - 14, ' ');
    ASSERT_EQ(at_cap.size(), kMaxManifestBytes);
    write_zip(dir / "AtCap.zip", {{"ModInfo.json", at_cap}});
    write_zip(dir / "OverCap.zip", {{"ModInfo.json", at_cap + " "}});
    write_zip(dir / "NoManifest.zip", {{"readme.txt", "x"}});
    write_zip(dir / "BadJson.zip", {{"modinfo.json", "{nope"}});
    dir.write("Garbage.zip", "not a zip at all");
    write_zip(dir / "Latin1.zip", {{"modinfo.json", "{\"name\": \"Caf\xE9\"}"}});

    // The limit is inclusive: a manifest of exactly kMaxManifestBytes is still read.
    EXPECT_EQ(scan_ok(dir / "AtCap.zip").mod.modId, "x");
    struct Case {
        const char* file;
        std::string error_start;
    };
    // The size message quotes the entry's name as spelled in the archive, while the message for a
    // missing manifest uses the plain lower-case name. Only the start is compared, because the
    // parser's detail may follow.
    const std::vector<Case> cases = {
        {"OverCap.zip", "ModInfo.json is too large"},
        {"NoManifest.zip", "Missing modinfo.json"},
        {"BadJson.zip", "Invalid modinfo.json: "},
        {"Garbage.zip", "Not a zip archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ScannedMod scanned = scan_ok(dir / c.file);
        ASSERT_TRUE(scanned.mod.error.has_value());
        EXPECT_TRUE(scanned.mod.error->starts_with(c.error_start)) << *scanned.mod.error;
        const std::string stem = fs::path(c.file).stem().string();
        // Without a readable manifest the entry is still listed, under the file's stem and an id
        // made from it, so the user can see which file is at fault.
        EXPECT_EQ(scanned.mod.name, stem);
        EXPECT_EQ(scanned.mod.modId, mod_id_from_name(stem));
        EXPECT_EQ(scanned.mod.fileName, c.file);
        EXPECT_FALSE(scanned.icon.has_value());
    }
    // Bytes that are not UTF-8 in a zipped manifest become replacement characters.
    EXPECT_EQ(scan_ok(dir / "Latin1.zip").mod.name, "Caf\uFFFD");
}

TEST(ScanModEntry, FolderMods) {
    const TempDir dir;
    dir.write("A/modinfo.json", R"({"modid": "a", "iconpath": "./icons/x.png"})");
    dir.write("A/icons/x.png", "PNG-x");
    dir.write("A/modicon.png", "PNG-default");
    // This path climbs out of the mod's folder to a file that does exist. Were it followed, the
    // icon would be PNG-outside; the test expects the folder's own ModIcon.PNG instead.
    dir.write("B/ModInfo.Json", R"({"modid": "b", "iconpath": "../shared/icon.png"})");
    dir.write("shared/icon.png", "PNG-outside");
    dir.write("B/ModIcon.PNG", "PNG-b");
    // A drive path counts as absolute on Linux as well, so the default icon is used.
    dir.write("C/modinfo.json", R"({"modid": "c", "iconpath": "C:/icons/x.png"})");
    dir.write("C/modicon.png", "PNG-c");
    // An absolute path with no default icon beside it, so there is nothing to fall back on and the
    // icon stays empty.
    dir.write("D/modinfo.json", R"({"modid": "d", "iconpath": "/etc/passwd"})");
    dir.write("E/modinfo.json", R"({"modid": "e"})");
    // One byte over the limit. As with archives, the icon is dropped without marking the mod as
    // faulty.
    dir.write("E/modicon.png", std::string(kMaxIconBytes + 1, 'i'));

    const ScannedMod a = scan_ok(dir / "A");
    EXPECT_EQ(a.mod.modId, "a");
    EXPECT_EQ(a.mod.name, "A");
    EXPECT_EQ(a.mod.fileName, "A");
    // No size is given for folders, unlike for files.
    EXPECT_EQ(a.mod.sizeBytes, std::nullopt);
    EXPECT_TRUE(a.mod.modifiedMs.has_value());
    EXPECT_EQ(a.icon, bytes_of("PNG-x"));
    EXPECT_EQ(scan_ok(dir / "B").icon, bytes_of("PNG-b"));
    EXPECT_EQ(scan_ok(dir / "C").icon, bytes_of("PNG-c"));
    EXPECT_EQ(scan_ok(dir / "D").icon, std::nullopt);
    const ScannedMod e = scan_ok(dir / "E");
    EXPECT_EQ(e.icon, std::nullopt);
    EXPECT_EQ(e.mod.error, std::nullopt);
}

TEST(ScanModEntry, UnreadableFolderManifests) {
    const TempDir dir;
    // The same bytes inside a zip are accepted with a replacement character; in a folder they are
    // an error.
    dir.write("Latin1/modinfo.json", "{\"name\": \"Caf\xE9\"}");
    // Two bytes of JSON plus kMaxManifestBytes spaces, so 2 bytes over the limit.
    dir.write("Huge/modinfo.json", "{}" + std::string(kMaxManifestBytes, ' '));
    dir.write("Broken/modinfo.json", "[1]");
    struct Case {
        const char* folder;
        const char* error;
    };
    for (const Case& c : {Case{"Latin1", "the file is not valid UTF-8 text"},
                          Case{"Huge", "modinfo.json is too large"},
                          Case{"Broken", "Invalid modinfo.json: expected an object"}}) {
        SCOPED_TRACE(c.folder);
        const ScannedMod scanned = scan_ok(dir / c.folder);
        EXPECT_EQ(scanned.mod.error, c.error);
        EXPECT_EQ(scanned.mod.name, c.folder);
        EXPECT_EQ(scanned.mod.modId, mod_id_from_name(c.folder));
    }
    // A manifest that is a named pipe is no file: the folder is not a mod, and nothing blocks.
    fs::create_directories(dir / "Pipe");
    // Opening a pipe for reading blocks until a writer appears, and none ever does here. The scan
    // must therefore check the file type before opening, or this test would hang.
    ASSERT_EQ(::mkfifo((dir / "Pipe/modinfo.json").c_str(), 0600), 0);
    EXPECT_FALSE(scan_mod_entry(dir / "Pipe").has_value());
}

TEST(ScanModEntry, FileTimes) {
    const TempDir dir;
    const auto old = dir.write("Old.cs", "x");
    // One day before the epoch. Such a time is reported as unknown instead of as a negative
    // number.
    testing::set_modified(old, -86400);
    EXPECT_EQ(scan_ok(old).mod.modifiedMs, std::nullopt);
    const auto recent = dir.write("Recent.cs", "x");
    testing::set_modified(recent, 1700000000, 123'999'999);
    // 1700000000 s is 1700000000000 ms, and 123999999 ns adds 123 ms. The fraction is cut off, not
    // rounded, otherwise the result would end in 124.
    EXPECT_EQ(scan_ok(recent).mod.modifiedMs, 1700000000123.0);
}

TEST(FindChildIgnoreCase, ExactThenListingOrder) {
    const TempDir dir;
    dir.write("f/MODINFO.JSON", "x");
    // The name only begins like the wanted one, so it must not match: the whole name is compared.
    fs::create_directories(dir / "f/modinfo.JSON.d");
    EXPECT_EQ(find_child_ignore_case(dir / "f", "modinfo.json"), dir / "f/MODINFO.JSON");
    dir.write("g/modinfo.json", "x");
    EXPECT_EQ(find_child_ignore_case(dir / "g", "modinfo.json"), dir / "g/modinfo.json");
    fs::create_directories(dir / "h/ModInfo.json");  // a folder is not a file
    EXPECT_EQ(find_child_ignore_case(dir / "h", "modinfo.json"), std::nullopt);
    // A folder that cannot be listed gives an empty result, not an exception.
    EXPECT_EQ(find_child_ignore_case(dir / "missing", "modinfo.json"), std::nullopt);
}

TEST(ReadModEntries, KeepsCandidateOrderAndDropsNonMods) {
    const TempDir dir;
    std::vector<fs::path> candidates;
    std::vector<std::string> expected;
    // Zips, folders and text files alternate, 20 of each, so 40 ids are expected. Mixing them
    // means entries that take different effort to read stand side by side, and any reordering
    // shows in the final comparison.
    for (int i = 0; i < 60; ++i) {
        const std::string id = "mod" + std::to_string(i);
        if (i % 3 == 0) {
            candidates.push_back(write_mod_zip(dir / (id + ".zip"), R"({"modid": ")" + id + "\"}"));
        } else if (i % 3 == 1) {
            // The candidate is the folder, not the manifest that was written into it, hence
            // parent_path.
            candidates.push_back(
                dir.write(id + "/modinfo.json", R"({"modid": ")" + id + "\"}").parent_path());
        } else {
            candidates.push_back(dir.write(id + ".txt", "not a mod"));
            // Skips the push_back at the end of the loop, so text files never enter the expected
            // list.
            continue;
        }
        expected.push_back(id);
    }
    std::vector<std::string> ids;
    for (const ScannedMod& scanned : read_mod_entries(candidates)) ids.push_back(scanned.mod.modId);
    EXPECT_EQ(ids, expected);
}

}  // namespace
}  // namespace tovrin::mods
