/*
 * Puts a Python script on disk under a chosen name and later picks up the record it leaves in its
 * own folder. The script writes a temporary file and renames it, so the polling reader never meets
 * a half-written "record.json". The record is found by folder, so programs sharing one overwrite
 * each other's.
 */
#include "support/fake_game_script.h"

#include <fstream>
#include <thread>

#include "support/temp_dir.h"

namespace tovrin::testing {

namespace fs = std::filesystem;

namespace {

// The text starts right after the bracket because "#!" must be the file's first two bytes.
// Descriptors leading into /proc are left out, as listing the folder opens one itself.
constexpr const char* kScript = R"PY(#!/usr/bin/python3
import json, os, sys, time
here = os.path.dirname(os.path.abspath(__file__))
fds = {}
for fd in os.listdir("/proc/self/fd"):
    try:
        target = os.readlink("/proc/self/fd/" + fd)
    except OSError:
        continue
    if not target.startswith("/proc/"):
        fds[fd] = target
record = {"program": os.path.basename(__file__), "args": sys.argv[1:], "cwd": os.getcwd(),
          "env": dict(os.environ), "fds": fds, "sid": os.getsid(0), "pid": os.getpid(),
          "ppid": os.getppid()}
tmp = os.path.join(here, "record.json.tmp")
with open(tmp, "w") as out:
    json.dump(record, out)
os.rename(tmp, os.path.join(here, "record.json"))
while os.path.exists(os.path.join(here, "stay")):
    time.sleep(0.05)
)PY";

}  // namespace

fs::path write_fake_game(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    const fs::path path = folder / name;
    // The stream is a temporary, so the file is flushed and closed before anything can start it.
    std::ofstream(path, std::ios::binary) << kScript;
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    return path;
}

std::optional<nlohmann::json> wait_for_fake_game_record(const fs::path& program,
                                                        std::chrono::milliseconds wait) {
    const fs::path record = program.parent_path() / "record.json";
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        // Parsing without exceptions: malformed text gives a discarded JSON value, not nullopt.
        if (fs::exists(record)) return nlohmann::json::parse(read_file(record), nullptr, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

}  // namespace tovrin::testing
