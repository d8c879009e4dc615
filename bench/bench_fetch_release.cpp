// `fetch_release` in process downloading a 200 MiB release from the fake Mod DB with
// `modCacheLimitMb` 0 (so the file is streamed to the downloads folder and nothing is copied into
// the library), beside `curl -o` fetching the same file from the same server in the same run.
//
// The fake runs as its own process (`tovrin-devtool fake-moddb`), so its copy of the file does not
// count toward this process's memory. Counters per run: `rss_growth_mib` (peak resident memory
// over the resident memory at the start of the run, after the kernel's peak mark was reset),
// `events` (update-progress events sent), `curl_s` and `vs_curl` (this run's time over curl's).
// TOVRIN_BENCH_DEVTOOL names the devtool (default: beside this executable); with
// TOVRIN_BENCH_KEEP set the generated Mod DB folder is kept and its path printed, for the
// devtool install_mod reference run of bench/fetch_release.sh.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include "app/bridge/events.h"
#include "bench/process_memory.h"
#include "app/commands/moddb/release_fetch.h"
#include "app/state/environment_cache.h"
#include "app/state/moddb_client.h"
#include "core/settings/settings_file.h"

namespace {

namespace fs = std::filesystem;
using namespace tovrin;

// 200 × 1,048,576 = 209,715,200 bytes. `write_release` writes the payload in blocks of 65,536
// words of 8 bytes (512 KiB), so exactly 400 blocks make up this size; a size that is not a
// multiple of the block would be rounded up.
constexpr std::uint64_t release_bytes = 200ULL << 20;

// Stands in for the page: it drops the payloads and tallies one kind of event. The count is atomic
// so that `events()` may read it while another thread is delivering.
class CountingSink final : public app::EventSink {
public:
    StatusOf<std::string> deliver(std::string_view event, const nlohmann::ordered_json&) override {
        if (event == "update-progress") ++count;
        return ok_status;
    }
    std::atomic<int> count{0};
};

// The variable wins whenever it is set, even to an empty value. Otherwise the link to the running
// binary is resolved, so the default does not depend on the working directory.
fs::path devtool_path() {
    if (const char* given = std::getenv("TOVRIN_BENCH_DEVTOOL")) return given;
    return fs::read_symlink("/proc/self/exe").parent_path() / "tovrin-devtool";
}

// Owns the scratch folder, the server process and the application state for the whole run. The
// constructor's steps depend on their order: the Mod DB folder is filled before the server starts
// on it, and `make_state` needs the address that `start_fake` reads.
class FetchWorld {
public:
    FetchWorld() {
        std::string pattern = (fs::temp_directory_path() / "tovrin-bench-XXXXXX").string();
        // `mkdtemp` replaces the six X characters in place, hence the mutable string; `root_` is
        // taken from it afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        write_release();
        start_fake();
        make_state();
    }
    ~FetchWorld() {
        // The check matters because `kill` with -1 would signal every process this user may
        // signal. Waiting for the child reaps it and ensures that it has exited before its folder
        // is removed.
        if (fake_pid_ > 0) {
            ::kill(fake_pid_, SIGTERM);
            ::waitpid(fake_pid_, nullptr, 0);
        }
        std::error_code ignored;
        // The scratch root stays, with `moddb` inside it; the home and curl's copy of the release
        // are still deleted.
        if (std::getenv("TOVRIN_BENCH_KEEP")) {
            std::printf("kept the fake Mod DB folder %s\n", (root_ / "moddb").c_str());
            fs::remove_all(root_ / "home", ignored);
            fs::remove(root_ / "curl.zip", ignored);
            return;
        }
        fs::remove_all(root_, ignored);
    }

    const std::string& address() const { return release_address_; }
    const fs::path& root() const { return root_; }

    app::FetchContext context() const {
        return app::FetchContext{*app_, *state_, *client_, environment_};
    }
    // A running total since the world was built, so a caller takes the difference of two readings
    // to get one run's events.
    int events() const { return sink_->count.load(); }

private:
    void write_release() {
        const fs::path payload = root_ / "payload.bin";
        {
            // The inner scope closes the stream, so the payload is fully flushed before libzip
            // reads it.
            std::ofstream out(payload, std::ios::binary);
            // The fixed seed yields the same bytes on every run.
            std::mt19937_64 random(2026);
            std::vector<std::uint64_t> block(1 << 16);
            for (std::uint64_t written = 0; written < release_bytes;
                 written += block.size() * sizeof(std::uint64_t)) {
                for (auto& word : block) word = random();
                out.write(reinterpret_cast<const char*>(block.data()),
                          static_cast<std::streamsize>(block.size() * sizeof(std::uint64_t)));
            }
        }
        const fs::path zip_path = root_ / "moddb/files/bigmod-1.0.0.zip";
        fs::create_directories(zip_path.parent_path());
        int error = 0;
        zip_t* archive = zip_open(zip_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive) throw std::runtime_error("zip_open failed");
        // libzip does not copy a source buffer; it reads it in `zip_close`, so the text must live
        // until then.
        static const std::string manifest = R"({"modid":"bigmod","version":"1.0.0"})";
        zip_file_add(archive, "modinfo.json",
                     zip_source_buffer(archive, manifest.data(), manifest.size(), 0), 0);
        // The file source is also read during `zip_close`, with -1 meaning up to the end of the
        // file. That is why the payload is removed after the archive is closed.
        const zip_int64_t index = zip_file_add(
            archive, "payload.bin", zip_source_file(archive, payload.c_str(), 0, -1), 0);
        // Storing the entry skips compression, which would gain nothing on random bytes, and
        // leaves the archive slightly larger than the payload.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
        fs::remove(payload);

        fs::create_directories(root_ / "moddb/api/mod");
        // `mainfile` has to match the zip's place under `moddb`, and `release_address_` repeats
        // the same path. The temporary stream is closed at the end of the statement, so the record
        // is complete before the server starts.
        std::ofstream(root_ / "moddb/api/mod/bigmod.json")
            << R"({"statuscode":"200","mod":{"modid":1,"name":"Big","releases":[)"
            << R"({"mainfile":"/files/bigmod-1.0.0.zip","filename":"bigmod-1.0.0.zip",)"
            << R"("modversion":"1.0.0","tags":[]}]}})";
    }

    // Forks, turns the child's standard output into a pipe and replaces the child with the
    // devtool. The parent learns the server's address from the first line printed.
    void start_fake() {
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
        fake_pid_ = ::fork();
        if (fake_pid_ == 0) {
            ::dup2(pipe_fds[1], STDOUT_FILENO);
            ::close(pipe_fds[0]);
            const std::string tool = devtool_path().string();
            const std::string moddb = (root_ / "moddb").string();
            ::execl(tool.c_str(), tool.c_str(), "fake-moddb", "--root", moddb.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(pipe_fds[1]);
        FILE* out = ::fdopen(pipe_fds[0], "r");
        char line[256] = {};
        // Blocks until the server prints a line. If the exec fails, the child exits with 127; the
        // parent has already closed its own write end, so the read then meets end of file and this
        // throws instead of hanging.
        if (!out || !std::fgets(line, sizeof line, out)) throw std::runtime_error("no fake Mod DB");
        std::string text(line);
        const auto at = text.find("http://");
        if (at == std::string::npos) throw std::runtime_error("unexpected line: " + text);
        // Everything from the scheme to the end of the line is taken as the address, so it must
        // come last on that line. Line endings are stripped because paths are appended to it.
        base_ = text.substr(at);
        while (!base_.empty() && (base_.back() == '\n' || base_.back() == '\r')) base_.pop_back();
        release_address_ = base_ + "/files/bigmod-1.0.0.zip";
        // The fake logs a line per request: keep reading so it never blocks on a full pipe.
        std::thread([out] {
            // The text is discarded, so a long line arriving in several pieces does no harm. The
            // loop ends at end of file, once the server has gone.
            char rest[512];
            while (std::fgets(rest, sizeof rest, out)) {
            }
        }).detach();
    }

    // Every folder handed to the state lies under the scratch home, which keeps the user's own
    // settings and library out of the run.
    void make_state() {
        PlatformFolders folders;
        folders.home = root_ / "home";
        folders.roaming_app_data = root_ / "home/.config";
        folders.local_app_data = root_ / "home/.local/share";
        folders.current_dir = root_ / "home";
        folders.os = Os::Linux;
        fs::create_directories(*folders.roaming_app_data);
        Settings settings;
        settings.mod_cache_limit_mb = 0;
        (void)save_settings(*folders.local_app_data / "tovrin", settings);
        state_ = std::make_shared<app::AppState>(folders, cloud::CloudProjectConfig{},
                                                 cloud::CloudProjectConfig{});
        auto client = app::moddb_client_for(*state_, base_, "Tovrin/bench");
        if (!client) throw std::runtime_error(client.error());
        client_ = client.value();
        environment_ = app::current_environment(*state_);
        sink_ = std::make_shared<CountingSink>();
        // The sink is shared with the handle, and `sink_` keeps its concrete type so that
        // `events()` can reach the count.
        app_ = std::make_shared<app::AppHandle>(app::PackageInfo{"Tovrin", "bench"}, sink_);
        TypeCollection types;
        app_->mount_event_table(app::register_app_events(types));
    }

    fs::path root_;
    // Stays -1 until the fork, which tells the destructor that there is no child to stop.
    pid_t fake_pid_ = -1;
    std::string base_;
    std::string release_address_;
    std::shared_ptr<app::AppState> state_;
    std::shared_ptr<moddb::ModDbClient> client_;
    DetectedEnvironment environment_;
    std::shared_ptr<CountingSink> sink_;
    std::shared_ptr<app::AppHandle> app_;
};

FetchWorld& world() {
    // Built on the first call and shared by later ones, so the release is generated once; its
    // destructor stops the server at normal exit.
    static FetchWorld instance;
    return instance;
}

// The time includes starting the shell and curl. A failure returns 0, and the ratio is reported as
// 0 if the total stays at 0.
double curl_seconds(const FetchWorld& fetch_world) {
    const std::string command = "curl -s -o '" + (fetch_world.root() / "curl.zip").string() +
                                "' '" + fetch_world.address() + "'";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FetchRelease(benchmark::State& state) {
    FetchWorld& fetch_world = world();
    double seconds = 0, growth_mib = 0, curl = 0;
    int events = 0;
    for (auto _ : state) {
        // The curl run and the memory readings are kept out of the benchmark's own time.
        state.PauseTiming();
        curl += curl_seconds(fetch_world);
        const int events_before = fetch_world.events();
        // The peak is reset before the baseline is read; otherwise a higher peak from an earlier
        // iteration would be counted as growth in this one.
        bench::reset_peak_rss();
        const long rss_before = bench::status_kib("VmRSS:");
        state.ResumeTiming();

        // Timed separately from the benchmark's clock because the ratio to curl needs the plain
        // seconds.
        const auto start = std::chrono::steady_clock::now();
        auto fetched = app::fetch_release(fetch_world.context(), "bench:bigmod", "bigmod",
                                          std::nullopt, std::nullopt);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        // A file that is not temporary came out of the library, so nothing was downloaded and the
        // figures would be meaningless.
        if (!fetched || !fetched->temporary) {
            state.SkipWithError(fetched ? "the file came from the library" : fetched.error().c_str());
            break;
        }
        // Both readings are in KiB: a start of 51,200 and a peak of 61,440 give 10 MiB. The
        // largest growth of the runs is kept, while the times are summed.
        growth_mib = std::max(growth_mib, (bench::status_kib("VmHWM:") - rss_before) / 1024.0);
        events = std::max(events, fetch_world.events() - events_before);
        std::error_code ignored;
        // Deletes the download so that copies do not pile up across iterations.
        fs::remove(fetched->path, ignored);
        state.ResumeTiming();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["rss_growth_mib"] = growth_mib;
    state.counters["events"] = events;
    state.counters["curl_s"] = curl / runs;
    // Total over total: 1.5 s of fetching against 1.2 s of curl gives 1.25, so below 1 means
    // faster than curl.
    state.counters["vs_curl"] = curl > 0 ? seconds / curl : 0;
}
// Wall time is reported, so waiting on the network and work on other threads count.
BENCHMARK(BM_FetchRelease)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
