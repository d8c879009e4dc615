// The modlist PDF of a 200-mod list with 20 configuration files of 4 KiB each: the export (the
// document rendered and written to a file through an atomic update) and the import
// (read_modlist_file of that PDF), on a warm page cache; and, in the same run for comparison, the
// two poppler/qpdf programs over the same document: `qpdf in.pdf out.pdf` (a rewrite of the
// document) and `pdftotext in.pdf out.txt`, each started as a process as a player would.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include "core/fsutil.h"
#include "core/modlists/format/modlist_file.h"
#include "core/modlists/pdf/pdf_render.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace tovrin;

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

modlists::PdfExportInput big_list() {
    modlists::PdfExportInput input;
    input.list.name = "Big list";
    input.list.version = "1.0";
    input.list.gameVersion = "1.21.0";
    input.list.uploader = "Bench";
    input.list.description = "Two hundred mods and twenty configuration files.";
    input.list.mods.emplace();
    for (int i = 0; i < 200; ++i) {
        const std::string id = "examplemod" + std::to_string(i);
        input.list.mods->push_back({id, "1." + std::to_string(i % 10) + ".0", true, {}, {}});
        input.rows.push_back({"Example Mod " + std::to_string(i),
                              "1." + std::to_string(i % 10) + ".0",
                              "https://mods.vintagestory.at/" + id});
    }
    input.configs.emplace();
    for (int i = 0; i < 20; ++i) {
        const std::string id = "examplemod" + std::to_string(i);
        input.configs->push_back({id, id + ".json", id + "/" + id + ".json", config_text(i)});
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

void BM_ExportPdf(benchmark::State& state) {
    ScratchFolder dir;
    const auto input = big_list();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string pdf = modlists::render_modlist_pdf(input);
        if (!atomic_write(dir / "out.pdf", pdf)) state.SkipWithError("write failed");
        bytes = pdf.size();
    }
    state.counters["pdf_kib"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);

void BM_ImportPdf(benchmark::State& state) {
    ScratchFolder dir;
    if (!atomic_write(dir / "in.pdf", modlists::render_modlist_pdf(big_list())))
        throw std::runtime_error("write failed");
    for (auto _ : state) {
        auto list = modlists::read_modlist_file(dir / "in.pdf");
        if (!list || list->configurations->size() != 20) state.SkipWithError("import failed");
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_ImportPdf)->Unit(benchmark::kMillisecond);

void BM_QpdfRewrite(benchmark::State& state) {
    ScratchFolder dir;
    const auto in = dir / "in.pdf";
    if (!atomic_write(in, modlists::render_modlist_pdf(big_list())))
        throw std::runtime_error("write");
    for (auto _ : state) run_or_throw({"/usr/bin/qpdf", in.string(), (dir / "out.pdf").string()});
}
BENCHMARK(BM_QpdfRewrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pdftotext(benchmark::State& state) {
    ScratchFolder dir;
    const auto in = dir / "in.pdf";
    if (!atomic_write(in, modlists::render_modlist_pdf(big_list())))
        throw std::runtime_error("write");
    for (auto _ : state)
        run_or_throw({"/usr/bin/pdftotext", in.string(), (dir / "out.txt").string()});
}
BENCHMARK(BM_Pdftotext)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
