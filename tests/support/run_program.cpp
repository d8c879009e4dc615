/*
 * Spawns a child with its standard output and errors redirected to two files in the scratch
 * folder, waits for it to end, then reads both files into the result. As the child writes to
 * files, it cannot stall on a full pipe while this process sits in waitpid.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "support/temp_dir.h"

extern char** environ;

namespace tovrin::testing {

namespace {

// The pointers borrow from `texts`, which must outlive them unchanged; the closing null marks the
// end for posix_spawn.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProgramRun run_program(const std::vector<std::string>& args,
                       const std::optional<std::vector<std::string>>& env,
                       const std::filesystem::path& scratch,
                       const std::optional<std::filesystem::path>& working_folder) {
    const std::string out_path = (scratch / "stdout").string();
    const std::string err_path = (scratch / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // File actions run in the order added, so a relative scratch path is still resolved against
    // this process's folder.
    if (working_folder) posix_spawn_file_actions_addchdir_np(&actions, working_folder->c_str());

    std::vector<std::string> arg_texts = args;
    std::vector<std::string> env_texts = env.value_or(std::vector<std::string>{});
    auto argv = pointers_to(arg_texts);
    auto envp = pointers_to(env_texts);
    ProgramRun run;
    pid_t pid = 0;
    // posix_spawn does not search PATH, so `args[0]` must be a path; empty `args` makes at(0)
    // throw.
    const int spawned = posix_spawn(&pid, arg_texts.at(0).c_str(), &actions, nullptr, argv.data(),
                                    env ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    // A child killed by a signal keeps exit code -1, yet its output is still read.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    run.out = read_file(out_path);
    run.err = read_file(err_path);
    return run;
}

std::string devtool_game_folder(const std::filesystem::path& folder) {
    return "TOVRIN_DEVTOOL_GAME_FOLDER=" + folder.string();
}

}  // namespace tovrin::testing
