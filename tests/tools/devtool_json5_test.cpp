/*
 * Feeds one good and one broken JSON5 file to the devtool's json5 command and checks the exit code
 * and both output streams.
 */
#include <string>
#include <vector>


#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using Finished = testing::ProgramRun;

// Runs the devtool with `args`, its output and errors going to files in `dir`.
Finished run_devtool(const testing::TempDir& dir, std::vector<std::string> args) {
    // The program path goes first because run_program starts `args[0]`.
    args.insert(args.begin(), TOVRIN_DEVTOOL);
    return testing::run_program(args, std::nullopt, dir.path());
}

TEST(DevtoolJson5, PrintsTheValueOrWhereTheFileIsWrong) {
    const testing::TempDir dir;
    // Covers a byte order mark, a comment, bare keys, single quotes and trailing commas; the
    // output is plain JSON with the keys in file order.
    const auto good = dir.write("modinfo.json",
                                "\xEF\xBB\xBF{\n  // hand-written\n  modid: 'demo',\n"
                                "  deps: { game: \"1.21.0\", },\n  none: [],\n}\n");
    const Finished read = run_devtool(dir, {"json5", good.string()});
    EXPECT_EQ(read.exit_code, 0) << read.err;
    EXPECT_EQ(read.out,
              "{\n  \"modid\": \"demo\",\n  \"deps\": {\n    \"game\": \"1.21.0\"\n  },\n"
              "  \"none\": []\n}\n");
    EXPECT_EQ(read.err, "");

    const auto bad = dir.write("broken.json", "{\n  modid: 'demo'\n  name: 'x'\n}\n");
    const Finished failed = run_devtool(dir, {"json5", bad.string()});
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, bad.string() + ": expected `,` or `}` at line 3 column 3\n");
}

}  // namespace
}  // namespace tovrin
