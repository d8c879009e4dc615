#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

extern char** environ;

namespace tovrin {
namespace {

struct Finished {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs the devtool with `args`, its output and errors going to files in `dir`.
Finished run_devtool(const testing::TempDir& dir, std::vector<std::string> args) {
    const std::string out_path = (dir / "stdout").string();
    const std::string err_path = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    args.insert(args.begin(), TOVRIN_DEVTOOL);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    Finished finished;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, TOVRIN_DEVTOOL, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return finished;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        finished.exit_code = WEXITSTATUS(status);
    finished.out = testing::read_file(out_path);
    finished.err = testing::read_file(err_path);
    return finished;
}

TEST(DevtoolJson5, PrintsTheValueOrWhereTheFileIsWrong) {
    const testing::TempDir dir;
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
