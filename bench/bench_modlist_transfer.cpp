// `export_modlist` and `import_modlist` as the commands run them, over a saved list of 200 mods
// with one cached Mod DB record per mod (so every PDF row takes its name and link from the
// cache; the Mod DB itself is never asked): the export as JSON and as a PDF, and the import of
// that PDF over the saved list. Warm page cache; the manager folder lies in a scratch home.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "app/commands/modlists/modlist_commands.h"
#include "app/state/app_state.h"
#include "bench/scratch_home.h"
#include "core/moddb/cache.h"
#include "core/modlists/store/list_files.h"

namespace {

namespace fs = std::filesystem;
using namespace tovrin;

constexpr int list_size = 200;

class ScratchHome {
public:
    ScratchHome() {
        root_ = bench::make_scratch_folder();
        state_ = app::make_app_state(bench::linux_home_folders(root_), {}, {});
        write_list();
    }
    ~ScratchHome() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    const std::shared_ptr<app::AppState>& state() const { return state_; }
    fs::path operator/(const char* name) const { return root_ / name; }

private:
    fs::path manager() const { return root_ / ".local" / "share" / "tovrin"; }

    void write_list() const {
        std::string text = R"({"name":"Bench","mods":[)";
        const auto cache = manager() / "Temp Cache" / "tovrin3 Mod Database";
        for (int i = 0; i < list_size; ++i) {
            const std::string id = "benchmod" + std::to_string(i);
            if (i > 0) text += ",";
            text += R"({"modId":")" + id + R"(","version":"1.)" + std::to_string(i) +
                    R"(.0","isActive":true})";
            const auto record = json::Json::parse(R"({"modid":)" + std::to_string(i + 1) +
                                                  R"(,"name":"Bench Mod )" + std::to_string(i) +
                                                  R"(","urlalias":")" + id + R"("})");
            if (!moddb::write_cache_entry(cache, id, record, 1000.0))
                throw std::runtime_error("could not write a cache record");
        }
        text += "]}";
        if (!modlists::write_text_atomically(manager() / "Modlists" / "Bench.json", text))
            throw std::runtime_error("could not write the list");
    }

    fs::path root_;
    std::shared_ptr<app::AppState> state_;
};

void export_as(benchmark::State& run, app::ExportFormat format, const char* file) {
    const ScratchHome home;
    const std::string target = (home / file).string();
    for (auto _ : run) {
        auto done = app::export_modlist(home.state(), "Modlists/Bench.json", target, format);
        if (!done) run.SkipWithError(done.error().message.c_str());
    }
}

void BM_ExportJson(benchmark::State& run) { export_as(run, app::ExportFormat::Json, "out.json"); }
void BM_ExportPdf(benchmark::State& run) { export_as(run, app::ExportFormat::Pdf, "out.pdf"); }

void BM_ImportPdf(benchmark::State& run) {
    const ScratchHome home;
    const std::string pdf = (home / "out.pdf").string();
    if (!app::export_modlist(home.state(), "Modlists/Bench.json", pdf, app::ExportFormat::Pdf)) {
        run.SkipWithError("the export failed");
        return;
    }
    for (auto _ : run) {
        auto imported = app::import_modlist(home.state(), pdf, true);
        if (!imported) run.SkipWithError(imported.error().message.c_str());
    }
}

BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPdf)->Unit(benchmark::kMillisecond);

}  // namespace
