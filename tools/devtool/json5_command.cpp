// `tovrin-devtool json5 FILE`: reads FILE with the manager's JSON5 reader and prints the value as
// the manager writes pretty JSON, to see what a hand-written manifest or settings file reads as.
// Exit 0 with the value on stdout; exit 1 with "FILE: <why>" on stderr; 2 for a wrong call.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/json/json.h"
#include "tools/devtool/subcommand.h"

namespace tovrin::devtool {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file as bytes, or false with errno set.
bool read_whole_file(const std::string& path, std::string& out) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) out.append(buffer, got);
    return !std::ferror(file.get());
}

int print_json5(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fputs("usage: tovrin-devtool json5 FILE\n", stderr);
        return 2;
    }
    const std::string& path = args[0];
    std::string text;
    if (!read_whole_file(path, text)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
        return 1;
    }
    const auto value = json::parse_json5(text);
    if (!value.ok()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), value.error().text().c_str());
        return 1;
    }
    const std::string pretty = json::write_pretty(*value) + "\n";
    std::fwrite(pretty.data(), 1, pretty.size(), stdout);
    return 0;
}

const DevtoolSubcommand json5_command{
    {"json5", "json5 FILE", "reads FILE as JSON5 and prints it as pretty JSON", print_json5}};

}  // namespace

}  // namespace tovrin::devtool
