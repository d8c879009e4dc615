// The manager started where there is no display: one plain line on standard error and exit status
// 1, the same line in the log, and no crash report (a crash report is for crashes).
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

TEST(StartWithoutDisplay, SaysSoInOneLineAndExitsWithOne) {
    const testing::TempDir home;
    const std::string h = home.path().string();
    std::filesystem::create_directories(home.path() / "scratch");
    for (const std::string display : {"", ":987"}) {
        SCOPED_TRACE("DISPLAY=" + display);
        const auto run = testing::run_program(
            {TOVRIN_MANAGER_EXE},
            std::vector<std::string>{"HOME=" + h, "XDG_CONFIG_HOME=" + h + "/.config",
                                     "XDG_DATA_HOME=" + h + "/.local/share",
                                     "XDG_RUNTIME_DIR=" + h, "DISPLAY=" + display,
                                     "GDK_BACKEND=x11", "NO_COLOR=1", "PATH=/usr/bin:/bin"},
            home.path() / "scratch");
        EXPECT_EQ(run.exit_code, 1);
        const std::string expected_start = "Tovrin needs a graphical display: ";
        EXPECT_EQ(run.err.substr(0, expected_start.size()), expected_start) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // exactly one line
        EXPECT_EQ(run.out.find("panicked"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Crash"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("ERROR"), std::string::npos) << run.out;  // logged as well
    }
}

}  // namespace
}  // namespace tovrin
