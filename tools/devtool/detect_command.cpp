// `tovrin-devtool detect`: detects the environment the way the manager does at its first command
// and prints the detected environment as one line of compact JSON. The folders come from this
// process's environment (HOME, XDG_*, VINTAGE_STORY, the working folder), the settings from the
// manager folder they lead to; a settings file that does not load gives the same warning as in
// the manager and the defaults. Nothing is written. Exit 0 with the JSON on stdout; 2 for a wrong
// call.
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/core_error.h"
#include "core/environment/detect.h"
#include "core/platform/manager_dir.h"
#include "core/platform/platform_folders.h"
#include "core/settings/settings_file.h"
#include "tools/devtool/subcommand.h"

namespace tovrin::devtool {
namespace {

int print_detected_environment(const std::vector<std::string>& args) {
    if (!args.empty()) {
        std::fputs("usage: tovrin-devtool detect\n", stderr);
        return 2;
    }
    const PlatformFolders folders = snapshot_platform_folders();
    const ManagerDirLocation manager = resolve_manager_dir(folders);
    std::vector<std::string> warnings;
    auto settings = load_settings(manager.path);
    if (!settings.ok()) {
        warnings.push_back(fmt::format("Could not read the settings file, using defaults: {}",
                                       display_core_error(settings.error())));
        settings = default_settings();
    }
    const std::string line =
        write_detected_environment(detect_environment(folders, *settings, std::move(warnings))) +
        "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

const DevtoolSubcommand detect_command{
    {"detect", "detect", "prints the detected environment (folders, game version) as JSON",
     print_detected_environment}};

}  // namespace
}  // namespace tovrin::devtool
