/*
 * Drives the devtool's modlist command as a child process: reading a JSON list, refusing a file
 * that is none, and writing a PDF that is inspected with pdfinfo and pdftotext and then read back.
 * Each run shares one temporary folder for input, output and captured text, so runs follow one
 * another.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/modlists/format/modlist_text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using Finished = testing::ProgramRun;

// Starts whatever program `args[0]` names, with `dir` as both scratch and working folder, so the
// PDF tools can be run the same way as the devtool.
Finished run_in(const testing::TempDir& dir, std::vector<std::string> args) {
    return testing::run_program(args, std::nullopt, dir.path(), dir.path());
}

Finished run_devtool(const testing::TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), TOVRIN_DEVTOOL);
    return run_in(dir, std::move(args));
}

// Builds mods mod1 to mod60, all active, plus one configuration whose content is itself JSON held
// in a string, so its quotes need escaping.
std::string sixty_rows_list() {
    std::string text = R"({"name": "Sixty", "mods": [)";
    for (int i = 1; i <= 60; ++i) {
        if (i > 1) text += ", ";
        text += R"({"modId": "mod)" + std::to_string(i) + R"(", "isActive": true})";
    }
    return text + R"(], "configurations": [{"modId": "mod1", "fileName": "mod1.json", )"
                  R"("relativePath": "mod1/mod1.json", "content": "{\"a\": 1}"}]})";
}

TEST(DevtoolModlist, ReadsJsonAndSaysWhyAFileIsNoList) {
    const testing::TempDir dir;
    // The list has no name, so the expected "Mine" comes from the file name; the capitalised keys
    // come back in the usual spelling.
    const auto list = dir.write("Mine.json", "\xEF\xBB\xBF{Mods: [{ModId: 'a',}],}");
    const Finished read = run_devtool(dir, {"modlist", "read", list.string()});
    EXPECT_EQ(read.exit_code, 0) << read.err;
    EXPECT_EQ(read.out,
              "{\n  \"name\": \"Mine\",\n  \"mods\": [\n    {\n      \"modId\": \"a\"\n"
              "    }\n  ]\n}\n");

    const auto bad = dir.write("bad.json", "[1]");
    const Finished failed = run_devtool(dir, {"modlist", "read", bad.string()});
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_EQ(failed.err, "Could not parse " + bad.string() + ": The file is not a modlist.\n");
    // Wrong usage exits with 2, apart from the 1 of a file that cannot be read as a list.
    EXPECT_EQ(run_devtool(dir, {"modlist", "write"}).exit_code, 2);
}

TEST(DevtoolModlist, RendersSixtyRowsOnTwoPagesAndReadsThemBack) {
    const testing::TempDir dir;
    const auto list = dir.write("LIST.json", sixty_rows_list());
    const auto out = dir / "OUT.pdf";
    const Finished rendered = run_devtool(dir, {"modlist", "pdf", list.string(), out.string()});
    ASSERT_EQ(rendered.exit_code, 0) << rendered.err;

    const Finished info = run_in(dir, {"/usr/bin/pdfinfo", out.string()});
    ASSERT_EQ(info.exit_code, 0) << info.err;
    for (const char* line :
         {"PDF version:     1.5", "Pages:           2", "Creator:         Tovrin",
          "Producer:        Tovrin", "Page size:       595 x 842 pts (A4)"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;
    // "-f 2" starts at the second page and "-" sends the text to standard output.
    const Finished second = run_in(dir, {"/usr/bin/pdftotext", "-f", "2", out.string(), "-"});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    // Page one holds 48 rows, so page two opens with mod49 and carries the last 12. A change to
    // the row height or margins moves this number.
    EXPECT_TRUE(second.out.starts_with("mod49\n")) << second.out;

    const Finished back = run_devtool(dir, {"modlist", "read", out.string()});
    ASSERT_EQ(back.exit_code, 0) << back.err;
    // Both sides are parsed before comparing, so layout differences between the input text and the
    // printed JSON do not matter.
    auto original = modlists::parse_modlist_text(sixty_rows_list()).value();
    EXPECT_EQ(modlists::parse_modlist_text(back.out).value(), original);
}

}  // namespace
}  // namespace tovrin
