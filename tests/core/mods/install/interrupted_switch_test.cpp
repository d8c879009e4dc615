// A version switch killed at any moment leaves one version of the mod installed, whole: rounds of
// switches back and forth in a child process, each killed with SIGKILL at a random point, then
// the clean-ups of the next start and a look at the mod folder.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/mods/install/install_archive.h"
#include "core/mods/install/leftover_cleanup.h"
#include "core/mods/install/zip_fixture.h"
#include "core/startup/crash_leftovers.h"
#include "support/temp_dir.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

constexpr int kRounds = 30;

// Two releases of one mod, large enough that copying one takes a while.
struct Releases {
    explicit Releases(const testing::TempDir& dir) {
        fs::create_directories(dir / "releases");
        for (int i = 0; i < 2; ++i) {
            const std::string version = i == 0 ? "1.0.0" : "2.0.0";
            paths[i] = dir / "releases" / ("carryon-" + version + ".zip");
            std::vector<testing::ZipEntry> entries = {
                {"modinfo.json", R"({"modid":"carryon","version":")" + version + "\"}",
                 std::nullopt}};
            for (int file = 0; file < 40; ++file)
                entries.push_back({"assets/part" + std::to_string(file) + ".bin",
                                   std::string(64 * 1024, static_cast<char>('a' + i)),
                                   std::nullopt});
            testing::write_zip(paths[i], entries);
            bytes[i] = read_file(paths[i]);
        }
    }
    fs::path paths[2];
    std::string bytes[2];
};

// Runs `switch_once(n)` for n = 0, 1, 2, ... in a child, which reports each finished switch on a
// pipe, and kills it at a random moment once it has finished `warm_up` of them: after a delay of
// up to twice the time one switch took, so the kill lands anywhere in a switch whatever the
// machine's speed. Nothing waits for a fixed time.
void kill_while_switching(const std::function<void(int)>& switch_once, std::mt19937& random) {
    int reports[2];
    ASSERT_EQ(::pipe(reports), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(reports[0]);
        for (int n = 0;; ++n) {
            switch_once(n);
            const char done = 'x';
            if (::write(reports[1], &done, 1) != 1) ::_exit(1);
        }
    }
    ::close(reports[1]);
    constexpr int warm_up = 2;
    auto last = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration one_switch{};
    char done = 0;
    for (int n = 0; n < warm_up; ++n) {
        ASSERT_EQ(::read(reports[0], &done, 1), 1) << "the child stopped switching";
        const auto now = std::chrono::steady_clock::now();
        one_switch = now - last;
        last = now;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(one_switch) * 2;
    std::uniform_int_distribution<long> delay(0, std::max<long>(1, wait.count()));
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(reports[0]);
}

// What the next start does in the mod folder before the first scan.
void clean_up_as_the_next_start_does(const fs::path& mods) {
    (void)remove_crash_leftovers({{mods}, std::nullopt, std::nullopt, std::nullopt});
    (void)clean_interrupted_installs({mods});
}

// Runs `round` kRounds times, each with a fresh folder holding the two releases and an empty
// "Mods" folder in it.
void in_rounds(const std::function<void(const testing::TempDir&, const Releases&,
                                        const fs::path& mods, std::mt19937&)>& round) {
    std::mt19937 random(std::random_device{}());
    for (int n = 0; n < kRounds; ++n) {
        SCOPED_TRACE(n);
        testing::TempDir dir;
        const Releases releases(dir);
        fs::create_directories(dir / "Mods");
        round(dir, releases, dir / "Mods", random);
    }
}

TEST(InterruptedVersionSwitch, AZipUpdateKilledAnywhereLeavesOneWholeVersion) {
    in_rounds([](const testing::TempDir& dir, const Releases& releases, const fs::path& mods,
                 std::mt19937& random) {
        const fs::path library = dir / "Cached Mods";
        fs::copy_file(releases.paths[0], mods / "carryon-1.0.0.zip");

        kill_while_switching(
            [&](int n) {
                const int from = n % 2;
                const int to = 1 - from;
                ArchiveInstallRequest request;
                request.target = ReplaceZip{mods / releases.paths[from].filename()};
                request.mod_id = "carryon";
                request.version = to == 0 ? "1.0.0" : "2.0.0";
                request.old_version = from == 0 ? "1.0.0" : "2.0.0";
                request.file_name = releases.paths[to].filename().string();
                request.keep_replaced_in_library = true;
                // The library keeps the replaced version anew each time.
                std::error_code ignored;
                fs::remove_all(library, ignored);
                if (!install_mod_archive(request, releases.paths[to], library)) ::_exit(2);
            },
            random);
        clean_up_as_the_next_start_does(mods);

        std::vector<std::string> installed;
        for (const auto& entry : fs::directory_iterator(mods)) {
            const std::string bytes = read_file(entry.path());
            EXPECT_TRUE(bytes == releases.bytes[0] || bytes == releases.bytes[1])
                << entry.path().filename() << " is no whole release";
            installed.push_back(entry.path().filename().string());
        }
        ASSERT_FALSE(installed.empty()) << "neither version is installed";
        EXPECT_EQ(installed.size(), 1u) << installed.front() << " and another";
    });
}

TEST(InterruptedVersionSwitch, AFolderUpdateKilledAnywhereLeavesOneWholeVersion) {
    in_rounds([](const testing::TempDir& dir, const Releases& releases, const fs::path& mods,
                 std::mt19937& random) {
        const fs::path folder = mods / "carryon";

        kill_while_switching(
            [&](int n) {
                const int to = n % 2;
                ArchiveInstallRequest request;
                request.target = ReplaceFolder{folder};
                request.mod_id = "carryon";
                request.version = to == 0 ? "1.0.0" : "2.0.0";
                if (!install_mod_archive(request, releases.paths[to], dir / "Cached Mods"))
                    ::_exit(2);
            },
            random);
        clean_up_as_the_next_start_does(mods);

        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mods))
            names.push_back(entry.path().filename().string());
        ASSERT_EQ(names, std::vector<std::string>{"carryon"}) << "one mod folder, nothing else";
        const std::string manifest = read_file(folder / "modinfo.json");
        const char part = manifest.find("2.0.0") != std::string::npos ? 'b' : 'a';
        std::size_t parts = 0;
        for (const auto& entry : fs::directory_iterator(folder / "assets")) {
            EXPECT_EQ(read_file(entry.path()), std::string(64 * 1024, part)) << entry.path();
            ++parts;
        }
        EXPECT_EQ(parts, 40u) << "the whole version " << manifest;
    });
}

}  // namespace
}  // namespace tovrin::mods
