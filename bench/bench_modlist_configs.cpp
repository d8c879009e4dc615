// The config files a modlist carries, at numbers far beyond real lists, as the commands meet
// them: `preview_modlist` of a saved list whose 20,000 config files all want one relative path
// (each gets its own numbered target), and `list_modlists` with that list stored, and with a
// list of 40,000 configs on distinct paths. Every figure comes with the machine's load average
// (counter load_1m) and the processor time of all the process's threads per call
// (cpu_ms_per_call), since other builds share the machine. Warm page cache; the manager and data
// folders lie in a scratch home.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "app/commands/modlists/modlist_commands.h"
#include "app/state/app_state.h"
#include "bench/scratch_home.h"
#include "core/modlists/store/list_files.h"

namespace {

namespace fs = std::filesystem;
using namespace tovrin;

enum class Paths { Same, Distinct };

class ScratchHome {
public:
    ScratchHome(int configs, Paths paths) {
        root_ = bench::make_scratch_folder();
        fs::create_directories(root_ / ".config" / "VintagestoryData" / "Mods");
        state_ = app::make_app_state(bench::linux_home_folders(root_), {}, {});
        write_list(configs, paths);
    }
    ~ScratchHome() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    const std::shared_ptr<app::AppState>& state() const { return state_; }

private:
    void write_list(int configs, Paths paths) const {
        std::string text = R"({"name":"Configs","mods":[{"modId":"configmod","version":"1.0.0"}],)"
                           R"("configurations":[)";
        for (int i = 0; i < configs; ++i) {
            if (i > 0) text += ",";
            const std::string path = paths == Paths::Same
                                         ? "settings.json"
                                         : "mod" + std::to_string(i) + "/settings.json";
            text += R"({"modId":"configmod","fileName":"settings.json","relativePath":")" + path +
                    R"(","content":"{\"n\": )" + std::to_string(i) + R"(}"})";
        }
        text += "]}";
        const auto list = root_ / ".local" / "share" / "tovrin" / "Modlists" / "Configs.json";
        if (!modlists::write_text_atomically(list, text))
            throw std::runtime_error("could not write the list");
    }

    fs::path root_;
    std::shared_ptr<app::AppState> state_;
};

// The process's processor time so far (all its threads: the commands run on the pools').
double process_cpu_ms() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The load average, and the processor time per call of all threads, which a loaded machine
// stretches less than the wall time.
void count_load(benchmark::State& run, double cpu_ms_before) {
    double load[1] = {0};
    if (::getloadavg(load, 1) == 1) run.counters["load_1m"] = load[0];
    if (run.iterations() > 0)
        run.counters["cpu_ms_per_call"] =
            (process_cpu_ms() - cpu_ms_before) / static_cast<double>(run.iterations());
}

void BM_PreviewSamePathConfigs(benchmark::State& run) {
    const ScratchHome home(static_cast<int>(run.range(0)), Paths::Same);
    app::ModlistSource source;
    source.id = "Modlists/Configs.json";
    const double cpu_before = process_cpu_ms();
    for (auto _ : run) {
        auto preview = app::preview_modlist(home.state(), source, modlists::LoadMode::Replace);
        if (!preview) {
            run.SkipWithError(preview.error().message.c_str());
            break;
        }
        if (preview->configFiles.size() != static_cast<std::size_t>(run.range(0))) {
            run.SkipWithError("a config file is missing from the preview");
            break;
        }
    }
    count_load(run, cpu_before);
}

void list_modlists_with(benchmark::State& run, Paths paths) {
    const ScratchHome home(static_cast<int>(run.range(0)), paths);
    const double cpu_before = process_cpu_ms();
    for (auto _ : run) {
        auto listed = app::list_modlists(home.state());
        if (!listed) {
            run.SkipWithError(listed.error().message.c_str());
            break;
        }
    }
    count_load(run, cpu_before);
}

void BM_ListModlistsSamePathConfigs(benchmark::State& run) { list_modlists_with(run, Paths::Same); }
void BM_ListModlistsDistinctConfigs(benchmark::State& run) {
    list_modlists_with(run, Paths::Distinct);
}

BENCHMARK(BM_PreviewSamePathConfigs)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListModlistsSamePathConfigs)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListModlistsDistinctConfigs)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
