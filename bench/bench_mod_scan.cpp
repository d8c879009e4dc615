// The mods scan over a data folder of generated zip mods: a cold scan (every archive opened, as on
// the first listing of a run) and a warm one (unchanged zips served from the zip scan cache), plus
// a mix of folder mods. Argument: the number of mods.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <zip.h>

#include "core/clientsettings/client_settings.h"
#include "core/mods/scan.h"
#include "core/mods/zip_scan_cache.h"

namespace {

namespace fs = std::filesystem;
using namespace tovrin;

// A data folder under the temporary directory, removed at the end of the benchmark.
class DataFolder {
public:
    // Creates the layout the scan expects, a `Mods` folder beside the settings file, but leaves it
    // empty; `fill` adds the mods.
    DataFolder() {
        std::string pattern = (fs::temp_directory_path() / "tovrin-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        fs::create_directories(root_ / "Mods");
        // The disabled entry matches the id and version `manifest(7)` produces, so a run with at
        // least eight mods has one that is switched off.
        std::ofstream(root_ / "clientsettings.json")
            << R"({"stringListSettings": {"disabledMods": ["mod7@1.0.7"], "modPaths": []}})";
    }
    ~DataFolder() {
        // Failures are swallowed through the error code, since an exception must not leave a
        // destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& path() const { return root_; }

private:
    fs::path root_;
};

// Builds a chain of dependencies: `manifest(2)` is `mod2` at version 1.0.2 and needs `mod1`, while
// `manifest(0)` needs just the game. The text keeps `dependencies` open until the last line, whose
// two braces close it and the whole object.
std::string manifest(int i) {
    std::string text = R"({"modid": "mod)" + std::to_string(i) + R"(", "name": "Mod )" +
                       std::to_string(i) + R"(", "version": "1.0.)" + std::to_string(i) +
                       R"(", "authors": ["Someone"], "dependencies": {"game": "1.21.0")";
    if (i > 0) text += R"(, "mod)" + std::to_string(i - 1) + R"(": "1.0")";
    return text + "}}";
}

// The three buffers are locals that libzip reads in `zip_close`, so they must stay alive and
// unchanged until it returns.
void write_zip_mod(const fs::path& path, int i) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("zip_open failed");
    const std::string info = manifest(i);
    // One byte value fills the icon, so neighbouring mods get different icons; the values repeat
    // after 256 mods.
    const std::string icon(8 * 1024, static_cast<char>(i));
    const std::string filler(64 * 1024, 'f');
    zip_file_add(archive, "assets/textures/filler.bin",
                 zip_source_buffer(archive, filler.data(), filler.size(), 0), 0);
    zip_file_add(archive, "modinfo.json", zip_source_buffer(archive, info.data(), info.size(), 0),
                 0);
    zip_file_add(archive, "modicon.png", zip_source_buffer(archive, icon.data(), icon.size(), 0),
                 0);
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

void fill(const DataFolder& data, int count, bool folders) {
    for (int i = 0; i < count; ++i) {
        const fs::path mods = data.path() / "Mods";
        // With `folders` set, every fourth mod starting at 0 is a plain folder holding just a
        // manifest: 500 mods become 125 folders and 375 zips.
        if (folders && i % 4 == 0) {
            fs::create_directories(mods / ("mod" + std::to_string(i)));
            std::ofstream(mods / ("mod" + std::to_string(i)) / "modinfo.json") << manifest(i);
        } else {
            write_zip_mod(mods / ("mod" + std::to_string(i) + ".zip"), i);
        }
    }
}

// Turns a failed read into an exception, so a benchmark stops instead of timing a scan with no
// usable settings.
ClientSettings settings_of(const DataFolder& data) {
    auto settings = read_client_settings(data.path());
    if (!settings.ok()) throw std::runtime_error(settings.error().text());
    return std::move(settings).value();
}

// Cold refers to the program's own cache: the archives were just written, so the system may still
// hold their contents in memory.
void BM_ScanZipsCold(benchmark::State& state) {
    const DataFolder data;
    fill(data, static_cast<int>(state.range(0)), false);
    const ClientSettings settings = settings_of(data);
    for (auto _ : state) {
        state.PauseTiming();
        // Retaining an empty set drops every entry. It has to happen in each iteration, because
        // the scan before it fills the cache again, and with the clock paused, so that clearing is
        // not measured.
        mods::lock_zip_scan_cache()->retain_only({});
        state.ResumeTiming();
        benchmark::DoNotOptimize(mods::scan_installed_mods(settings, std::nullopt));
    }
    // Reports throughput in mods per second, as the argument is the number of mods.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ScanZipsWarm(benchmark::State& state) {
    const DataFolder data;
    fill(data, static_cast<int>(state.range(0)), false);
    const ClientSettings settings = settings_of(data);
    // This untimed scan fills the cache; without it the first timed iteration would open every
    // archive.
    mods::scan_installed_mods(settings, std::nullopt);
    for (auto _ : state)
        benchmark::DoNotOptimize(mods::scan_installed_mods(settings, std::nullopt));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Differs from the warm zip run in the mods on disk alone, so comparing the two shows what folder
// mods cost.
void BM_ScanMixedWarm(benchmark::State& state) {
    const DataFolder data;
    fill(data, static_cast<int>(state.range(0)), true);
    const ClientSettings settings = settings_of(data);
    mods::scan_installed_mods(settings, std::nullopt);
    for (auto _ : state)
        benchmark::DoNotOptimize(mods::scan_installed_mods(settings, std::nullopt));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Wall time is used so that work the scan may hand to other threads is still reflected in the
// result.
BENCHMARK(BM_ScanZipsCold)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanZipsWarm)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanMixedWarm)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
