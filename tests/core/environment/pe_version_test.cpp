/*
 * Checks how the version resource of Windows executables is read from disk and how one version
 * text is chosen from it. Tests fill a VersionInfoContent, and build_version_info and build_pe
 * turn it into image bytes plus the offsets of their parts. The bytes then go through a TempDir
 * file into read_version_resource, which gives the parsed tables, or read_file_version, which
 * gives the chosen text. Damage tests patch the bytes at those offsets first. A readable file
 * without a usable version must give a VersionResource error, while a missing file or a folder
 * must give an I/O error.
 */
#include "core/environment/pe_version.h"

#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "pe_fixture.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using testing::build_pe;
using testing::build_version_info;
using testing::PeImage;
using testing::PeOptions;
using testing::put16;
using testing::put32;
using testing::TempDir;
using testing::VersionInfoContent;

VersionInfoContent game_like_info() {
    VersionInfoContent content;
    content.fixed_file_version = std::array<std::uint16_t, 4>{1, 21, 5, 0};
    content.tables = {{"040904b0",
                       {{u"CompanyName", u"Anego Studios"},
                        {u"FileVersion", u"1.21.5"},
                        {u"ProductVersion", u"1.21.5-rc.2"}}}};
    content.translations = {{0x0409, 0x04B0}};
    return content;
}

// The error detail is a variant; holding this alternative means the content was refused, as
// opposed to the file system failing.
bool is_version_resource_error(const CoreError& error) {
    return std::holds_alternative<CoreError::VersionResource>(error.detail);
}

TEST(PeVersion, ReadsTheVersionResourceOfPe32AndPe32Plus) {
    TempDir dir;
    // Both layouts are run because PE32+ widens fields of the optional header, which moves the
    // data directories from offset 96 to 112.
    for (bool pe32_plus : {false, true}) {
        const PeImage image =
            build_pe(build_version_info(game_like_info()), {.pe32_plus = pe32_plus});
        const auto file = dir.write("Vintagestory.exe", image.bytes);

        const auto resource = read_version_resource(file);
        // The streamed text is evaluated only when the assertion fails, so error() is not called
        // on a result that holds a value.
        ASSERT_TRUE(resource) << resource.error().text();
        ASSERT_EQ(resource->translations.size(), 1u);
        EXPECT_EQ(resource->translations[0].language, 0x0409);
        EXPECT_EQ(resource->translations[0].code_page, 0x04B0);
        ASSERT_EQ(resource->string_tables.size(), 1u);
        EXPECT_EQ(resource->string_tables[0].key, "040904b0");
        const std::vector<std::pair<std::string, std::string>> strings = {
            {"CompanyName", "Anego Studios"},
            {"FileVersion", "1.21.5"},
            {"ProductVersion", "1.21.5-rc.2"}};
        // Compared as a sequence, so the strings must come back in the order they were stored.
        EXPECT_EQ(resource->string_tables[0].strings, strings);
        EXPECT_EQ(resource->fixed_file_version, (std::array<std::uint16_t, 4>{1, 21, 5, 0}));

        const auto version = read_file_version(file);
        ASSERT_TRUE(version) << version.error().text();
        EXPECT_EQ(*version, "1.21.5");
    }
}

TEST(PeVersion, TextsAreConvertedFromUtf16WithBrokenUnitsReplaced) {
    VersionInfoContent content;
    // 0xD800 opens a surrogate pair but is followed by b, and 0xDC00 closes a pair that was never
    // opened, so each becomes U+FFFD, EF BF BD in UTF-8. U+1F600 is stored as a valid pair and
    // must be joined into one four-byte sequence. No translation is listed here, yet the table is
    // still returned: read_version_resource reports what is stored, and the choice by translation
    // belongs to read_file_version.
    content.tables = {
        {"000004b0",
         {{u"Comments", u"Caf\u00e9 \U0001F600"},
          {u"Broken", std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00)}}}};
    TempDir dir;
    const auto resource =
        read_version_resource(dir.write("a.dll", build_pe(build_version_info(content)).bytes));
    ASSERT_TRUE(resource);
    ASSERT_EQ(resource->string_tables.size(), 1u);
    const auto& strings = resource->string_tables[0].strings;
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[0].second, "Caf\xC3\xA9 \xF0\x9F\x98\x80");
    // The literal is split because b is a hex digit: written in one piece, it would be taken as
    // part of the \xBD escape.
    EXPECT_EQ(strings[1].second,
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

// Sources are ranked before translations: FileVersion is looked for in the tables of all listed
// translations before a ProductVersion is considered, and the fixed version comes last. So
// ProductVersion 9.9 under the first translation loses to FileVersion 1.18.0 under the second.
TEST(PeVersion, VersionComesFromFileVersionThenProductVersionThenFixedInfo) {
    using Table = VersionInfoContent::Table;
    const std::array<std::uint16_t, 4> fixed = {1, 19, 8, 3};
    const std::array<std::uint16_t, 4> zeros = {0, 0, 0, 0};
    struct Case {
        const char* what;
        std::optional<std::array<std::uint16_t, 4>> fixed;
        std::vector<Table> tables;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
        // Empty when no version can be found, which must show up as a VersionResource error.
        std::optional<std::string> version;
    };
    const Case cases[] = {
        {"file version first",
         fixed,
         {{"040904b0", {{u"ProductVersion", u"2.0"}, {u"FileVersion", u"v1.21.5 (build 3)"}}}},
         {{0x409, 0x4B0}},
         "1.21.5"},
        {"file version without digits falls to product version",
         fixed,
         {{"040904b0", {{u"FileVersion", u"dev build"}, {u"ProductVersion", u"1.20.3-rc.1"}}}},
         {{0x409, 0x4B0}},
         "1.20.3.1"},
        {"then to the fixed file version",
         fixed,
         {{"040904b0", {{u"FileVersion", u"none"}, {u"ProductVersion", u""}}}},
         {{0x409, 0x4B0}},
         "1.19.8.3"},
        {"a fixed version of zeros is no version", zeros, {}, {}, std::nullopt},
        {"no strings and no fixed info", std::nullopt, {}, {}, std::nullopt},
        {"file version of any translation beats product version of the first",
         std::nullopt,
         {{"040904b0", {{u"ProductVersion", u"9.9"}}}, {"040704b0", {{u"FileVersion", u"1.18.0"}}}},
         {{0x409, 0x4B0}, {0x407, 0x4B0}},
         "1.18.0"},
        {"translations in their own order",
         std::nullopt,
         {{"040904b0", {{u"FileVersion", u"1.0"}}}, {"040704b0", {{u"FileVersion", u"2.0"}}}},
         {{0x407, 0x4B0}, {0x409, 0x4B0}},
         "2.0"},
        {"a table no translation names is not read",
         fixed,
         {{"041104b0", {{u"FileVersion", u"7.7"}}}},
         {{0x409, 0x4B0}},
         "1.19.8.3"},
        {"without a translation list the tables are not read",
         fixed,
         {{"040904b0", {{u"FileVersion", u"7.7"}}}},
         {},
         "1.19.8.3"},
        {"table keys and string names ignore letter case",
         std::nullopt,
         {{"040904B0", {{u"FILEVERSION", u"1.21.6"}}}},
         {{0x409, 0x4B0}},
         "1.21.6"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        VersionInfoContent content;
        content.fixed_file_version = c.fixed;
        content.tables = c.tables;
        content.translations = c.translations;
        const auto file =
            dir.write("Vintagestory.dll", build_pe(build_version_info(content)).bytes);
        const auto version = read_file_version(file);
        if (c.version) {
            ASSERT_TRUE(version) << c.what << ": " << version.error().text();
            EXPECT_EQ(*version, *c.version) << c.what;
        } else {
            ASSERT_FALSE(version) << c.what;
            EXPECT_TRUE(is_version_resource_error(version.error())) << c.what;
        }
    }
}

TEST(PeVersion, FilesThatCannotBeReadOrAreNoPeImage) {
    TempDir dir;
    const auto missing = dir / "missing.exe";
    const auto missing_result = read_file_version(missing);
    ASSERT_FALSE(missing_result);
    EXPECT_EQ(missing_result.error().io_kind(), IoKind::NotFound);
    EXPECT_EQ(missing_result.error().text(),
              "I/O error at " + missing.string() + ": No such file or directory (os error 2)");

    std::filesystem::create_directory(dir / "folder.exe");
    // A folder exists at its path but cannot be read as a file, and that counts as an I/O error,
    // unlike the pipe below, which is refused as having no version resource.
    const auto folder_result = read_file_version(dir / "folder.exe");
    ASSERT_FALSE(folder_result);
    EXPECT_TRUE(folder_result.error().is_io());

    const auto fifo = dir / "fifo.dll";
    // Opening a pipe for reading normally blocks until some process opens it for writing. None
    // does here, so a plain blocking open would hang the test run.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto fifo_result = read_file_version(fifo);  // must not wait for a writer
    ASSERT_FALSE(fifo_result);
    EXPECT_TRUE(is_version_resource_error(fifo_result.error()));

    // A complete image whose resource is filed under type 3 instead of 16, the type of version
    // resources, so the search for the type must come up empty.
    const auto icon_only = build_pe(build_version_info(game_like_info()), {.resource_type = 3});
    // The files fail at different depths but share one message. The zeros in mz-only.exe make the
    // PE header offset at 0x3C zero as well, which points back at the MZ bytes, where the PE
    // signature would have to be.
    const std::pair<const char*, std::string> not_versioned[] = {
        {"empty.exe", ""},
        {"script.exe", "#!/bin/sh\nexec mono Vintagestory.exe\n"},
        {"mz-only.exe", std::string("MZ") + std::string(200, '\0')},
        {"icon-only.exe", icon_only.bytes},
    };
    for (const auto& [name, bytes] : not_versioned) {
        const auto file = dir.write(name, bytes);
        const auto result = read_file_version(file);
        ASSERT_FALSE(result) << name;
        EXPECT_TRUE(is_version_resource_error(result.error())) << name;
        EXPECT_EQ(result.error().text(),
                  "Not a Windows PE file or it has no version resource: " + file.string());
    }
}

// Every cut of the image misses something the reader needs, so each must fail cleanly.
TEST(PeVersion, EveryTruncationIsRejected) {
    TempDir dir;
    for (bool pe32_plus : {false, true}) {
        const std::string bytes =
            build_pe(build_version_info(game_like_info()), {.pe32_plus = pe32_plus}).bytes;
        // Runs from the empty file to one byte short of the whole. This relies on the built image
        // ending in bytes the reader needs: spare padding at the end would let the last cuts
        // succeed and fail the test.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            const auto result = read_version_resource(dir.write("cut.exe", bytes.substr(0, cut)));
            ASSERT_FALSE(result) << "cut at " << cut;
            ASSERT_TRUE(is_version_resource_error(result.error())) << "cut at " << cut;
        }
    }
}

// Damage to any byte or any 32-bit field gives either a result or a clean refusal: never a
// crash, an out-of-bounds read (the sanitizers watch), a hang or an I/O error.
TEST(PeVersion, CorruptedBytesAndFieldsNeverBreakTheReader) {
    TempDir dir;
    const PeImage image = build_pe(build_version_info(game_like_info()));
    const std::uint32_t size = static_cast<std::uint32_t>(image.bytes.size());
    // ASSERT_TRUE returns from the lambda only, so a failure is recorded and the loops carry on
    // with the remaining damage. A result that holds a version is accepted whatever its text,
    // since damage may hit a byte that does not matter or a digit of the version itself.
    const auto check = [&](const std::string& bytes, const std::string& what) {
        const auto result = read_file_version(dir.write("bad.exe", bytes));
        if (!result) {
            ASSERT_TRUE(is_version_resource_error(result.error())) << what;
        }
    };
    // The code section's filler is never read; everything else is damaged.
    const auto skipped = [&](std::size_t at) { return at >= 0x200 && at < image.resource_section; };
    for (std::size_t at = 0; at < image.bytes.size(); ++at) {
        if (skipped(at)) continue;
        const char original = image.bytes[at];
        // Flipping the lowest bit guarantees a real change even where the byte already equals one
        // of the fixed values: 0x00 still becomes 0x01.
        for (char value : {'\x00', '\xFF', '\x7F', '\x80', static_cast<char>(original ^ 1)}) {
            std::string bytes = image.bytes;
            bytes[at] = value;
            check(bytes, "byte " + std::to_string(at));
        }
    }
    // Steps by two so that 32-bit fields and neighbouring pairs of 16-bit fields are hit at any
    // even offset, while the bound keeps put32 inside the string. Used as an offset, size points
    // just past the last byte, the place where an off-by-one check would show.
    for (std::size_t at = 0; at + 4 <= image.bytes.size(); at += 2) {
        if (skipped(at)) continue;
        for (std::uint32_t value : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFu, size}) {
            std::string bytes = image.bytes;
            put32(bytes, at, value);
            check(bytes, "field at " + std::to_string(at) + " = " + std::to_string(value));
        }
    }
}

TEST(PeVersion, HostileStructuresAreRefusedOrSkipped) {
    const PeImage base = build_pe(build_version_info(game_like_info()));
    // Skips the four-byte PE signature. The section count is then at +2 and the size of the
    // optional header at +16.
    const std::size_t coff = base.pe_header + 4;
    const std::size_t opt = base.optional_header;
    // Section headers take 40 bytes, so this is the second one. Its raw size is at +16 and the
    // file offset of its raw data at +20.
    const std::size_t rsrc_header = base.section_table + 40;
    // A block opens with its length, value length and type, 16 bits each, then the key at +6.
    // VS_VERSION_INFO and its terminator take 32 bytes, ending at 38 and padded to 40, where the
    // 52-byte fixed info starts; 40 + 52 = 92 is the first child. A length of 10 leaves room for
    // just two key characters and no terminator.
    const std::size_t info = base.version_info;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        std::optional<std::string> version;  // what is still read, if anything
    };
    // Offsets 92 and 96 are those of the PE32 layout: the directory count and the first directory
    // entry. Entries take 8 bytes and resources have index 2, so theirs starts at 96 + 16 and
    // needs a count of at least 3 and a header of at least 120 bytes; the cases set 2 and 100.
    const Case cases[] = {
        {"PE header offset past the end", [&](auto& b) { put32(b, 0x3C, 0xFFFFFFF0u); }, {}},
        {"no sections", [&](auto& b) { put16(b, coff + 2, 0); }, {}},
        {"more sections than the loader allows", [&](auto& b) { put16(b, coff + 2, 97); }, {}},
        {"optional header too small for the resource entry",
         [&](auto& b) { put16(b, coff + 16, 100); },
         {}},
        {"unknown optional header magic", [&](auto& b) { put16(b, opt, 0x107); }, {}},
        {"no resource directory entry", [&](auto& b) { put32(b, opt + 92, 2); }, {}},
        {"resource directory in no section", [&](auto& b) { put32(b, opt + 96 + 16, 0x9000); }, {}},
        {"resource section raw data past the end",
         [&](auto& b) { put32(b, rsrc_header + 20, 0xFFFFF000u); },
         {}},
        {"resource section larger than the file",
         [&](auto& b) { put32(b, rsrc_header + 16, 0xFFFFFFFFu); }, "1.21.5"},
        {"root directory claims 65535 + 65535 entries",
         [&](auto& b) { put32(b, base.resource_section + 12, 0xFFFFFFFFu); },
         {}},
        {"type directory pointing back at the root",
         [&](auto& b) { put32(b, base.resource_section + 20, 0x80000000u); },
         {}},
        {"language level pointing back at the names directory",
         [&](auto& b) {
             // A resource directory has a 16-byte header, so the offset field of its first entry
             // is at 16 + 4 = 20. The high bit marks the target as another directory, and the rest
             // counts from the start of the resource section. Below the language level a data
             // entry must come, so a directory here has to be refused; following it would lead
             // round in a circle.
             put32(b, base.languages_directory + 20,
                   0x80000000u |
                       static_cast<std::uint32_t>(base.names_directory - base.resource_section));
         },
         {}},
        {"data entry outside the section",
         [&](auto& b) { put32(b, base.languages_directory + 20, 0x7FFFFFF0u); },
         {}},
        {"data larger than what follows",
         [&](auto& b) { put32(b, base.data_entry + 4, 0x10000); },
         {}},
        {"data of size zero", [&](auto& b) { put32(b, base.data_entry + 4, 0); }, {}},
        {"data address wrapping around",
         [&](auto& b) { put32(b, base.data_entry, 0xFFFFFFFFu); },
         {}},
        {"block length zero", [&](auto& b) { put16(b, info, 0); }, {}},
        {"block longer than the data", [&](auto& b) { put16(b, info, 0xFFFF); }, {}},
        {"key without its end", [&](auto& b) { put16(b, info, 10); }, {}},
        {"another block instead of the version info",
         [&](auto& b) { put16(b, info + 6, 'X'); },
         {}},
        {"fixed info with a wrong signature, strings still read",
         [&](auto& b) { put32(b, info + 40, 0); }, "1.21.5"},
        {"fixed info value length past the block: cut at the block's end",
         [&](auto& b) { put16(b, info + 2, 0xFFFF); }, "1.21.5.0"},
        {"child of length zero: the fixed version remains",
         [&](auto& b) { put16(b, info + 92, 0); }, "1.21.5.0"},
        {"child longer than its parent: the fixed version remains",
         [&](auto& b) { put16(b, info + 92, 0xFFF0); }, "1.21.5.0"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Damage goes into a fresh copy, so one case cannot hide the effect of another.
        std::string bytes = base.bytes;
        c.damage(bytes);
        const auto version = read_file_version(dir.write("hostile.exe", bytes));
        if (c.version) {
            ASSERT_TRUE(version) << c.what << ": " << version.error().text();
            EXPECT_EQ(*version, *c.version) << c.what;
        } else {
            ASSERT_FALSE(version) << c.what << " gave " << *version;
            EXPECT_TRUE(is_version_resource_error(version.error())) << c.what;
        }
    }
}

}  // namespace
}  // namespace tovrin
