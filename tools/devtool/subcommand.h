// The devtool's subcommands. Each lives in its own file in this folder and registers itself
// with a static DevtoolSubcommand; main.cpp dispatches on the first argument.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tovrin::devtool {

using SubcommandMain = std::function<int(const std::vector<std::string>& args)>;

struct Subcommand {
    std::string name;
    std::string usage;    // e.g. "json5 FILE"
    std::string summary;  // one line for --help
    SubcommandMain run;
};

// Registration from static initialisers; order of --help is by name.
struct DevtoolSubcommand {
    explicit DevtoolSubcommand(Subcommand command);
};

const std::vector<Subcommand>& subcommands();

}  // namespace tovrin::devtool
