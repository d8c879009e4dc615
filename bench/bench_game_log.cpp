// Reading the folder list from the newest client log, over a log with no line feed at all (a
// damaged or hostile file): the read is one pass over the file, so the time grows with its size
// and the memory stays at the 64 KiB a line may use. Argument: the log's size in MiB.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "core/mods/search_paths.h"

namespace {

namespace fs = std::filesystem;

// A data folder with a client log of `mib` MiB without line feeds, removed at the end.
class LogFolder {
public:
    explicit LogFolder(std::int64_t mib) {
        std::string pattern = (fs::temp_directory_path() / "tovrin-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        fs::create_directories(root_ / "Logs");
        std::ofstream log(root_ / "Logs" / "client-main.txt", std::ios::binary);
        const std::string block(1024 * 1024, 'x');
        for (std::int64_t i = 0; i < mib; ++i) log << block;
    }
    ~LogFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& path() const { return root_; }

private:
    fs::path root_;
};

void BM_LogWithoutLineFeeds(benchmark::State& state) {
    const LogFolder folder(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(tovrin::mods::read_game_log_mod_paths(folder.path()));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * 1024);
}
BENCHMARK(BM_LogWithoutLineFeeds)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
