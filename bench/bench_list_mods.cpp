// `list_mods` as the command runs it (rescan into the application state's cache, then the reply
// made from the cache's record texts and written as JSON) over a generated data folder of zip mods.
//
// BM_ListMods: each mod holds a manifest, an icon and a stored (uncompressed) payload of the
// given size (arguments: the number of mods, the payload in KiB). BM_ListModsRealistic: each mod
// is laid out as real mods are, 23 deflated entries: a manifest, an 8 KiB icon, a 150 KiB asset
// and 20 small JSON files (argument: the number of mods). Every timed run is a full scan: the zip
// scan cache is emptied before it, so every archive is opened again, while the page cache stays
// warm from the untimed first run. BM_RescanRealistic keeps the zip scan cache, as a rescan of
// unchanged mods does.
//
// The counter peak_rss_mib is the process's peak resident memory so far. Cores: run the binary
// under `taskset -c 0` (one) or `taskset -c 0-7` (eight), or use BM_ListModsOneThread, which
// limits oneTBB to one thread. bench/README.md has the commands.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <tbb/global_control.h>
#include <zip.h>

#include "app/commands/mods/mods_cache_refresh.h"
#include "app/state/app_state.h"
#include "bench/scratch_home.h"
#include "core/mods/mod_list_text.h"
#include "core/mods/zip_scan_cache.h"

namespace {

namespace fs = std::filesystem;
using namespace tovrin;

// A home under the temporary directory whose data folder lies where detection looks on Linux,
// removed at the end of the benchmark.
class BenchHome {
public:
    BenchHome() {
        root_ = bench::make_scratch_folder();
        fs::create_directories(mods_dir());
        fs::create_directories(root_ / ".local" / "share");
        std::ofstream(data_dir() / "clientsettings.json")
            << R"({"stringListSettings": {"disabledMods": ["mod7@1.0.7"], "modPaths": []}})";
    }
    ~BenchHome() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path data_dir() const { return root_ / ".config" / "VintagestoryData"; }
    fs::path mods_dir() const { return data_dir() / "Mods"; }

    std::shared_ptr<app::AppState> state() const {
        return app::make_app_state(bench::linux_home_folders(root_), {}, {});
    }

private:
    fs::path root_;
};

std::string manifest(int i) {
    const std::string n = std::to_string(i);
    std::string text = R"({"modid": "mod)" + n + R"(", "name": "Mod )" + n +
                       R"(", "version": "1.0.)" + n +
                       R"(", "authors": ["Someone"], "dependencies": {"game": "1.21.0")";
    if (i > 0) text += R"(, "mod)" + std::to_string(i - 1) + R"(": "1.0")";
    return text + "}}";
}

void write_zip_mod(const fs::path& path, int i, const std::string& payload) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("zip_open failed");
    const std::string info = manifest(i);
    const std::string icon(8 * 1024, static_cast<char>(i));
    const zip_int64_t stored =
        zip_file_add(archive, "assets/payload.bin",
                     zip_source_buffer(archive, payload.data(), payload.size(), 0), 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(stored), ZIP_CM_STORE, 0);
    zip_file_add(archive, "modinfo.json", zip_source_buffer(archive, info.data(), info.size(), 0),
                 0);
    zip_file_add(archive, "modicon.png", zip_source_buffer(archive, icon.data(), icon.size(), 0),
                 0);
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

void fill(const BenchHome& home, int count, std::size_t payload_kib) {
    const std::string payload(payload_kib * 1024, 'p');
    for (int i = 0; i < count; ++i)
        write_zip_mod(home.mods_dir() / ("mod" + std::to_string(i) + ".zip"), i, payload);
}

void add_entry(zip_t* archive, const std::string& name, const std::string& data) {
    if (zip_file_add(archive, name.c_str(),
                     zip_source_buffer(archive, data.data(), data.size(), 0), 0) < 0)
        throw std::runtime_error("zip_file_add failed");
}

// A zip laid out as real mods are: 23 deflated entries.
void write_realistic_zip_mod(const fs::path& path, int i) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("zip_open failed");
    const std::string folder = "assets/mod" + std::to_string(i) + "/";
    const std::string info = manifest(i);
    const std::string icon = bench::noise(8 * 1024, static_cast<std::uint32_t>(i));
    const std::string asset = bench::noise(150 * 1024, static_cast<std::uint32_t>(i) + 7);
    std::vector<std::string> small;
    for (int j = 0; j < 20; ++j)
        small.push_back(R"({"code": "item)" + std::to_string(j) + R"(", "maxstacksize": 64, )" +
                        R"("attributes": {"handbook": {"groupBy": ["item-*"]}}})");
    add_entry(archive, "modinfo.json", info);
    add_entry(archive, "modicon.png", icon);
    add_entry(archive, folder + "textures/block/big.png", asset);
    for (int j = 0; j < 20; ++j)
        add_entry(archive, folder + "itemtypes/item" + std::to_string(j) + ".json", small[j]);
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

void fill_realistic(const BenchHome& home, int count) {
    for (int i = 0; i < count; ++i)
        write_realistic_zip_mod(home.mods_dir() / ("mod" + std::to_string(i) + ".zip"), i);
}

double peak_rss_mib() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void list_mods_once(app::AppState& state) {
    auto list = app::list_mods_text_blocking(state);
    if (!list.ok()) throw std::runtime_error(list.error());
    benchmark::DoNotOptimize(to_json_text(*list));
}

enum class ZipCache { Emptied, Kept };

void time_list_mods(benchmark::State& bench, const BenchHome& home, ZipCache zip_cache) {
    const auto state = home.state();
    list_mods_once(*state);  // detection, the once-per-process clean-up, a warm page cache
    for (auto _ : bench) {
        if (zip_cache == ZipCache::Emptied) {
            bench.PauseTiming();
            mods::lock_zip_scan_cache()->retain_only({});
            bench.ResumeTiming();
        }
        list_mods_once(*state);
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
    bench.counters["peak_rss_mib"] = peak_rss_mib();
}

void run_list_mods(benchmark::State& bench) {
    const BenchHome home;
    fill(home, static_cast<int>(bench.range(0)), static_cast<std::size_t>(bench.range(1)));
    time_list_mods(bench, home, ZipCache::Emptied);
}

void BM_ListMods(benchmark::State& bench) { run_list_mods(bench); }

void BM_ListModsOneThread(benchmark::State& bench) {
    const tbb::global_control one_thread(tbb::global_control::max_allowed_parallelism, 1);
    run_list_mods(bench);
}

void BM_ListModsRealistic(benchmark::State& bench) {
    const BenchHome home;
    fill_realistic(home, static_cast<int>(bench.range(0)));
    time_list_mods(bench, home, ZipCache::Emptied);
}

void BM_RescanRealistic(benchmark::State& bench) {
    const BenchHome home;
    fill_realistic(home, static_cast<int>(bench.range(0)));
    time_list_mods(bench, home, ZipCache::Kept);
}

}  // namespace

BENCHMARK(BM_ListMods)
    ->Args({1000, 64})
    ->Args({1000, 1024})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ListModsOneThread)->Args({1000, 64})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListModsRealistic)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RescanRealistic)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
