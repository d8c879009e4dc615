// The modlist PDF of a list, exported and imported, beside the two poppler/qpdf programs over the
// same document, each started as a process as a player would: `qpdf in.pdf out.pdf` (a rewrite of
// the whole document) and `pdftotext in.pdf out.txt`.
//
// Three lists: 200 mods with 20 configuration files of 4 KiB each (the size players share), and
// 100,000 mods without configuration files (1,725 pages), once with every row linked to its Mod DB
// page (an annotation per row) and once with none. `BM_ExportPdf` renders the document and writes
// it to a file (an atomic update, synced), `BM_ImportPdf` reads it back with read_modlist_file;
// both on a warm page cache. Each iteration of those two also runs the qpdf rewrite of the same
// document (untimed), so the ratio holds under the machine's load at that moment.
//
// Counters: `pdf_kib` (the document's size), `rss_growth_mib` (peak resident memory of this process
// over its resident memory at the start of the iteration, the kernel's peak mark reset before it),
// `qpdf_ms` and `vs_qpdf` (this run's time over the qpdf rewrite's), `qpdf_peak_mib` (the qpdf
// process's peak resident memory, taken by GNU time), `load_1m` (the machine's load, from
// /proc/loadavg), and for the export `render_ms` (the rendering alone, without the write).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include "bench/process_memory.h"
#include "core/fsutil.h"
#include "core/modlists/format/modlist_file.h"
#include "core/modlists/pdf/pdf_render.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace tovrin;
using bench::reset_peak_rss;
using bench::status_kib;
using Clock = std::chrono::steady_clock;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "tovrin-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path operator/(const char* name) const { return root_ / name; }
    const fs::path& path() const { return root_; }

private:
    fs::path root_;
};

// A configuration file of about 4 KiB that looks like the real ones.
std::string config_text(int i) {
    std::string text = "{\n";
    for (int line = 0; text.size() < 4096 - 40; ++line)
        text += "  \"setting" + std::to_string(i) + "_" + std::to_string(line) +
                "\": " + std::to_string(line * 7 % 100) + ",\n";
    return text + "  \"end\": true\n}\n";
}

constexpr int kSmallList = 1000;

// `mods` entries, each row linked to its Mod DB page when `linked`; 20 configuration files when
// the list is small.
modlists::PdfExportInput big_list(int mods, bool linked) {
    modlists::PdfExportInput input;
    input.list.name = "Big list";
    input.list.version = "1.0";
    input.list.gameVersion = "1.21.0";
    input.list.uploader = "Bench";
    input.list.description = "A list of many mods.";
    input.list.mods.emplace();
    for (int i = 0; i < mods; ++i) {
        const std::string id = "examplemod" + std::to_string(i);
        input.list.mods->push_back({id, "1." + std::to_string(i % 10) + ".0", true, {}, {}});
        input.rows.push_back(
            {"Example Mod " + std::to_string(i), "1." + std::to_string(i % 10) + ".0",
             linked ? std::optional<std::string>("https://mods.vintagestory.at/" + id)
                    : std::nullopt});
    }
    if (mods <= kSmallList) {
        input.configs.emplace();
        for (int i = 0; i < 20; ++i) {
            const std::string id = "examplemod" + std::to_string(i);
            input.configs->push_back({id, id + ".json", id + "/" + id + ".json", config_text(i)});
        }
    }
    return input;
}

void run_or_throw(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed");
}

// The list of a benchmark's arguments: the number of mods, and 1 when the rows are linked.
modlists::PdfExportInput list_of(const benchmark::State& state) {
    return big_list(static_cast<int>(state.range(0)), state.range(1) != 0);
}

// The lists measured: the small one, and 100,000 mods with every row linked (an annotation per
// row) and with none linked (the 1,725 pages alone).
void lists(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"mods", "linked"})->Args({200, 1})->Args({100'000, 1})->Args({100'000, 0});
}

struct ProcessRun {
    double seconds = 0;
    double peak_mib = 0;
};

// `qpdf in out` timed, its peak memory taken by GNU time: the kernel carries the peak of the
// spawning process's memory over into a child it execs, so the child's own rusage would report
// this benchmark's peak rather than qpdf's; time forks from its own small image.
ProcessRun qpdf_rewrite(const fs::path& in, const fs::path& out, const fs::path& report) {
    const auto start = Clock::now();
    run_or_throw({"/usr/bin/time", "-f", "%M", "-o", report.string(), "/usr/bin/qpdf", in.string(),
                  out.string()});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    long kib = 0;
    std::ifstream(report) >> kib;
    return {seconds, static_cast<double>(kib) / 1024.0};
}

// Times `work` per iteration beside the qpdf rewrite of `pdf`, with the counters above.
template <typename Work>
void side_by_side_qpdf(benchmark::State& state, const fs::path& pdf, const fs::path& scratch,
                       Work work) {
    double seconds = 0, qpdf_seconds = 0, qpdf_peak = 0, growth_mib = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const ProcessRun qpdf = qpdf_rewrite(pdf, scratch / "qpdf.pdf", scratch / "qpdf-peak.txt");
        qpdf_seconds += qpdf.seconds;
        qpdf_peak = std::max(qpdf_peak, qpdf.peak_mib);
        // What earlier iterations left in the heap would otherwise hide this one's growth.
        ::malloc_trim(0);
        reset_peak_rss();
        const long rss_before = status_kib("VmRSS:");
        state.ResumeTiming();

        const auto start = Clock::now();
        if (!work()) {
            state.SkipWithError("the work failed");
            break;
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();

        state.PauseTiming();
        growth_mib = std::max(growth_mib, (status_kib("VmHWM:") - rss_before) / 1024.0);
        state.ResumeTiming();
    }
    const auto runs =
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["pdf_kib"] = static_cast<double>(fs::file_size(pdf)) / 1024;
    state.counters["rss_growth_mib"] = growth_mib;
    state.counters["qpdf_ms"] = qpdf_seconds * 1000 / runs;
    state.counters["qpdf_peak_mib"] = qpdf_peak;
    state.counters["vs_qpdf"] = qpdf_seconds > 0 ? seconds / qpdf_seconds : 0;
    double load[1] = {0};
    if (::getloadavg(load, 1) == 1) state.counters["load_1m"] = load[0];
}

void BM_ExportPdf(benchmark::State& state) {
    ScratchFolder dir;
    const auto input = list_of(state);
    const fs::path out = dir / "out.pdf";
    // The document qpdf rewrites beside each export: the one this export writes.
    if (!atomic_write(out, modlists::render_modlist_pdf(input)))
        throw std::runtime_error("write failed");
    const fs::path reference = dir / "reference.pdf";
    fs::copy_file(out, reference);
    double render_seconds = 0;
    side_by_side_qpdf(state, reference, dir.path(), [&] {
        const auto start = Clock::now();
        const std::string pdf = modlists::render_modlist_pdf(input);
        render_seconds += std::chrono::duration<double>(Clock::now() - start).count();
        return static_cast<bool>(atomic_write(out, pdf));
    });
    state.counters["render_ms"] =
        render_seconds * 1000 /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_ExportPdf)->Apply(lists)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportPdf(benchmark::State& state) {
    ScratchFolder dir;
    const auto mods = static_cast<std::size_t>(state.range(0));
    const fs::path in = dir / "in.pdf";
    if (!atomic_write(in, modlists::render_modlist_pdf(list_of(state))))
        throw std::runtime_error("write failed");
    const std::size_t configs = mods <= kSmallList ? 20 : 0;
    side_by_side_qpdf(state, in, dir.path(), [&] {
        auto list = modlists::read_modlist_file(in);
        const bool ok =
            list && list->mods->size() == mods &&
            list->configurations.value_or(std::vector<modlists::ModlistConfig>{}).size() == configs;
        benchmark::DoNotOptimize(list);
        return ok;
    });
}
BENCHMARK(BM_ImportPdf)->Apply(lists)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QpdfRewrite(benchmark::State& state) {
    ScratchFolder dir;
    const auto in = dir / "in.pdf";
    if (!atomic_write(in, modlists::render_modlist_pdf(list_of(state))))
        throw std::runtime_error("write");
    for (auto _ : state) run_or_throw({"/usr/bin/qpdf", in.string(), (dir / "out.pdf").string()});
}
BENCHMARK(BM_QpdfRewrite)->Apply(lists)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pdftotext(benchmark::State& state) {
    ScratchFolder dir;
    const auto in = dir / "in.pdf";
    if (!atomic_write(in, modlists::render_modlist_pdf(list_of(state))))
        throw std::runtime_error("write");
    for (auto _ : state)
        run_or_throw({"/usr/bin/pdftotext", in.string(), (dir / "out.txt").string()});
}
BENCHMARK(BM_Pdftotext)->Apply(lists)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
