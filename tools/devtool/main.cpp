// tovrin-devtool: runs pieces of the manager from a shell, for tests, benchmarks and checks.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/allocator_settings.h"
#include "tools/devtool/subcommand.h"

namespace tovrin::devtool {

namespace {
// A static inside the function is built on first use, so a DevtoolSubcommand in another source
// file can register before main, whatever order the files' globals are built in.
std::vector<Subcommand>& registry() {
    static std::vector<Subcommand> all;
    return all;
}
}  // namespace

// Sorts after each insertion because the order in which globals of different files are built is
// not fixed; the help then lists commands by name.
DevtoolSubcommand::DevtoolSubcommand(Subcommand command) {
    auto& all = registry();
    all.push_back(std::move(command));
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
}

const std::vector<Subcommand>& subcommands() { return registry(); }

namespace {

void print_help() {
    std::puts("usage: tovrin-devtool COMMAND [ARGS...]\n\ncommands:");
    for (const auto& c : subcommands()) std::printf("  %-28s %s\n", c.usage.c_str(), c.summary.c_str());
}

int smoke(const std::vector<std::string>&) {
    std::puts("tovrin-devtool works");
    return 0;
}
const DevtoolSubcommand smoke_command{{"smoke", "smoke", "prints a line and exits 0", smoke}};

}  // namespace
}  // namespace tovrin::devtool

int main(int argc, char** argv) {
    using namespace tovrin::devtool;
    tovrin::app::settle_allocator();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        print_help();
        // Help that was asked for is a success; a call without a command prints the same text but
        // counts as a wrong call.
        return args.empty() ? 2 : 0;
    }
    for (const auto& c : subcommands()) {
        // The command's own name is dropped: `json5 a.txt` runs with just {"a.txt"}.
        if (c.name == args[0]) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    std::fprintf(stderr, "tovrin-devtool: unknown command '%s' (see --help)\n", args[0].c_str());
    return 2;
}
