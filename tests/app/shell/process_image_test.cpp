/*
 * Checks that a process can describe itself and start again from that description. The command
 * line is split at its zero bytes into arguments, and exec_process_image replaces the process,
 * returning only with a reason when it fails. The exec is tried in a forked child, which reports
 * through a file and its exit status.
 */
#include "app/shell/process_image.h"

#include <algorithm>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovrin::shell {
namespace {

TEST(ProcessImageTest, SplitsACommandLine) {
    using Args = std::vector<std::string>;
    // Lengths are given because a literal converted by itself would stop at the first zero byte.
    // Each zero ends one argument, so two in a row give an empty one and the last adds none.
    EXPECT_EQ(split_command_line(std::string_view("tovrin\0", 7)), Args{"tovrin"});
    EXPECT_EQ(split_command_line(std::string_view("a\0b c\0\0d\0", 9)),
              (Args{"a", "b c", "", "d"}));
    EXPECT_EQ(split_command_line(std::string_view("no-terminator")), Args{"no-terminator"});
    EXPECT_TRUE(split_command_line("").empty());
}

TEST(ProcessImageTest, NamesThisProcess) {
    const ProcessImage image = current_process_image();
    EXPECT_EQ(image.executable, std::filesystem::read_symlink("/proc/self/exe"));
    ASSERT_FALSE(image.arguments.empty());
}

// The exec replaces the process, keeps its arguments and leaves none of its descriptors open.
TEST(ProcessImageTest, ExecStartsTheExecutableWithoutTheOldDescriptors) {
    tovrin::testing::TempDir dir;
    const auto listing = dir / "fds";
    const pid_t child = ::fork();
    if (child == 0) {
        std::string held;
        for (int i = 0; i < 4; ++i) {
            // A plain exec would pass these on, so their absence afterwards shows that they were
            // closed.
            held += " " + std::to_string(::open("/dev/null", O_RDONLY));  // not close-on-exec
        }
        // The shell keeps its own descriptors from 10 up; ls lists the shell's.
        const std::string script = "echo" + held + " > " + listing.string() +
                                   "; ls /proc/$$/fd >> " + listing.string() + "; exit 7";
        // Returns only on failure; the child then leaves with 1, without running the rest of the
        // test program, so status 7 proves that the script ran.
        exec_process_image({"/bin/sh", {"sh", "-c", script}});
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    // The first line holds the four numbers from echo; the others are the names ls found.
    std::istringstream lines(tovrin::testing::read_file(listing));
    std::string held_line;
    ASSERT_TRUE(std::getline(lines, held_line));
    std::istringstream held_numbers(held_line);
    std::vector<int> held;
    for (int fd; held_numbers >> fd;) held.push_back(fd);
    ASSERT_EQ(held.size(), 4u);
    for (std::string line; std::getline(lines, line);) {
        const int fd = std::stoi(line);
        EXPECT_TRUE(fd <= 2 || fd >= 10) << "descriptor " << fd << " survived the exec";
        // Catches a held descriptor numbered 10 or higher, which the range check above would let
        // pass.
        EXPECT_EQ(std::count(held.begin(), held.end(), fd), 0) << fd;
    }
}

TEST(ProcessImageTest, ExecFailureComesBackAsTheReason) {
    EXPECT_EQ(exec_process_image({"/nonexistent/tovrin", {"tovrin"}}), "No such file or directory");
    EXPECT_EQ(exec_process_image({}), "the executable's path is not known");
}

}  // namespace
}  // namespace tovrin::shell
