// `tovrin-devtool bindings [FILE]`: writes the page's generated bindings (the text that
// ui/src/bindings.ts must hold) to FILE, or to standard output without one.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/commands/bindings_export.h"
#include "tools/devtool/subcommand.h"

namespace tovrin::devtool {
namespace {

int write_bindings(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        std::fputs("usage: tovrin-devtool bindings [FILE]\n", stderr);
        return 2;
    }
    const std::string text = app::export_bindings();
    if (args.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::ofstream file(args[0], std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "tovrin-devtool: could not write %s\n", args[0].c_str());
        return 1;
    }
    return 0;
}

const DevtoolSubcommand bindings_command{
    {"bindings", "bindings [FILE]", "writes the generated ui/src/bindings.ts to FILE or stdout",
     write_bindings}};

}  // namespace
}  // namespace tovrin::devtool
