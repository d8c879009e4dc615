// `browse_mods` in process over a generated catalogue of 20,000 mods held in memory, the reply
// written as JSON, for fixed queries: every sort, two-word texts, tags with a side. Each query's
// counter p95_ms is the 95th percentile of its calls. BM_FirstBrowse is the first call of a new
// process: catalogue.json read from disk and converted, the lower-cased texts made, then the page.
//
// The catalogue comes from the devtool's generator, served by the loopback fake Mod DB and
// downloaded once. With TOVRIN_BENCH_EXPORT set to a folder, the benchmark copies the catalogue
// file there and writes pages.json (each query with the mod ids of its page) for the Python
// reference loop in bench/browse_mods_reference.py. bench/README.md has the commands.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/describe/json.h"
#include "core/json/json.h"
#include "core/moddb/browse_mods.h"
#include "core/moddb/cache.h"
#include "core/moddb/catalogue.h"
#include "tools/devtool/fakes/fake_moddb.h"

namespace {

namespace fs = std::filesystem;
using namespace tovrin;

const char* const queries[] = {
    R"({"sort":"relevance"})",       R"({"sort":"downloads"})",
    R"({"sort":"follows"})",         R"({"sort":"trending"})",
    R"({"sort":"comments"})",        R"({"sort":"recentlyUpdated"})",
    R"({"sort":"recentlyAdded"})",   R"({"sort":"name"})",
    R"({"text":"better storage"})",  R"({"text":"temporal forge","sort":"downloads"})",
    R"({"tags":["QoL"],"side":"client"})",
    R"({"tags":["Storage","Tweak"],"side":"both","sort":"name"})",
};

class BenchWorld {
public:
    BenchWorld() {
        std::string pattern = (fs::temp_directory_path() / "tovrin-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        fakes::generate_catalogue(root_ / "moddb", 20000);
        fake_ = std::make_unique<fakes::FakeModDb>(root_ / "moddb");
        if (!fake_->start()) throw std::runtime_error("fake Mod DB did not start");
        client_ = new_client();
        if (!moddb::load_catalogue(*client_, false)) throw std::runtime_error("no catalogue");
        export_for_reference();
    }
    ~BenchWorld() {
        fake_->stop();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    std::shared_ptr<moddb::ModDbClient> new_client() const {
        moddb::ModDbClientSetup setup;
        setup.base_address = fake_->base();
        setup.manager_dir = root_ / "manager";
        setup.user_agent = "Tovrin/bench";
        return moddb::ModDbClient::create(std::move(setup)).value();
    }

    moddb::ModDbClient& client() { return *client_; }

private:
    void export_for_reference() {
        const char* folder = std::getenv("TOVRIN_BENCH_EXPORT");
        if (folder == nullptr || *folder == '\0') return;
        fs::create_directories(folder);
        fs::copy_file(moddb::keyed_cache_path(client_->cache_folder(), moddb::catalogue_key),
                      fs::path(folder) / "catalogue.json", fs::copy_options::overwrite_existing);
        json::Json pages = json::Json::array();
        for (const char* query : queries) {
            moddb::BrowseArguments arguments;
            arguments.query = from_json<moddb::BrowseQuery>(json::Json::parse(query)).value();
            json::Json ids = json::Json::array();
            const auto page = moddb::browse_mods(*client_, arguments, {});
            for (const auto& item : page.value().items) ids.push_back(item.entry.modId);
            pages.push_back({{"query", json::Json::parse(query)}, {"page", ids}});
        }
        std::ofstream(fs::path(folder) / "pages.json") << pages.dump();
    }

    fs::path root_;
    std::unique_ptr<fakes::FakeModDb> fake_;
    std::shared_ptr<moddb::ModDbClient> client_;
};

BenchWorld& world() {
    static BenchWorld instance;
    return instance;
}

void set_p95(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

void BM_BrowseMods(benchmark::State& state) {
    auto& bench = world();
    moddb::BrowseArguments arguments;
    arguments.query =
        from_json<moddb::BrowseQuery>(json::Json::parse(queries[state.range(0)])).value();
    state.SetLabel(queries[state.range(0)]);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto page = moddb::browse_mods(bench.client(), arguments, {});
        auto text = json::write_compact(to_json(page.value()));
        benchmark::DoNotOptimize(text);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    set_p95(state, ms);
}
BENCHMARK(BM_BrowseMods)->DenseRange(0, std::size(queries) - 1)->Unit(benchmark::kMillisecond);

void BM_FirstBrowse(benchmark::State& state) {
    auto& bench = world();
    moddb::BrowseArguments arguments;
    arguments.query.text = "better storage";
    std::vector<double> ms;
    for (auto _ : state) {
        auto client = bench.new_client();  // a new process: nothing in memory, the file on disk
        const auto start = std::chrono::steady_clock::now();
        auto page = moddb::browse_mods(*client, arguments, {});
        auto text = json::write_compact(to_json(page.value()));
        benchmark::DoNotOptimize(text);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    set_p95(state, ms);
}
BENCHMARK(BM_FirstBrowse)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
