// Runs a program (the devtool, usually) as a real child process and waits for it: its standard
// output and errors go to files in a scratch folder and come back as text. Not thread-safe with
// respect to the scratch folder: one run at a time per folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tovrin::testing {

struct ProgramRun {
    int exit_code = -1;  // -1 when it could not be started or did not exit normally
    std::string out;
    std::string err;
};

// Runs `args[0]` with `args`. `env` is the child's whole environment (this process's when
// absent); `working_folder` its working folder (this process's when absent).
ProgramRun run_program(const std::vector<std::string>& args,
                       const std::optional<std::vector<std::string>>& env,
                       const std::filesystem::path& scratch,
                       const std::optional<std::filesystem::path>& working_folder = std::nullopt);

// The environment entry that narrows the devtool's game check to games started from inside
// `folder`, so the fake games and games of other runs on this machine do not refuse its changes.
std::string devtool_game_folder(const std::filesystem::path& folder);

}  // namespace tovrin::testing
