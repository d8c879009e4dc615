// `apply_modlist` in Replace through the manager's dispatcher, as the page calls it: a data folder
// whose Mods holds 200 zip mods, and a saved list of 200 other mods whose versions the mod
// library already holds, so every install is a copy out of the library and the loopback fake
// Mod DB the client points at is never asked (its request count is the counter moddb_requests).
// Twenty of the listed mods start switched off in clientsettings.json, so the on/off step has
// work to do; the counter settings_writes is the writes of clientsettings.json per apply, counted
// with inotify (a close after writing, or a rename onto the name).
//
// Before every timed apply, untimed: Mods gets back its 200 zips, the library loses the copies
// the previous apply put away, clientsettings.json is written afresh and `list_mods` warms the
// state's cache, so each apply starts from the same folders with a warm cache; a game process
// running on the machine is waited out.
//
// Beside every apply, in the same iteration, over the same 200 library files: `cp` of them into
// an empty folder, then `sync`, each started as a process. Both start after an untimed `sync`,
// so neither flushes what the set-up wrote. The iteration time is the apply's; the counters are
// the mean copy and sync (cp_sync_ms), the apply's time over the copy and sync's (vs_cp_sync,
// summed over the iterations) and the one-minute load average before and after the run
// (load_before, load_after).
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include "app/bridge/command_call.h"
#include "app/bridge/command_context.h"
#include "app/bridge/command_handler.h"
#include "app/bridge/dispatcher.h"
#include "app/bridge/events.h"
#include "app/bridge/events_sink.h"
#include "app/commands/registry.h"
#include "app/state/app_state.h"
#include "app/state/moddb_client.h"
#include "bench/scratch_home.h"
#include "core/mods/install/mod_library.h"
#include "core/platform/game_running.h"
#include "tools/devtool/fakes/fake_moddb.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace tovrin;
using Json = nlohmann::ordered_json;

constexpr int mod_count = 200;
constexpr int switched_off = 20;  // every tenth listed mod

std::string installed_id(int i) { return "installed" + std::to_string(i); }
std::string listed_id(int i) { return "benchmod" + std::to_string(i); }

// A mod zip of a manifest, an 8 KiB icon and a 150 KiB texture, all deflated.
void write_mod_zip(const fs::path& path, const std::string& id, const std::string& version,
                   std::uint32_t seed) {
    fs::create_directories(path.parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("zip_open failed");
    const std::string info = R"({"type":"code","modid":")" + id + R"(","name":"Mod )" + id +
                             R"(","version":")" + version + R"("})";
    const std::string icon = bench::noise(8 * 1024, seed);
    const std::string texture = bench::noise(150 * 1024, seed + 7);
    const std::pair<std::string, const std::string*> entries[] = {
        {"modinfo.json", &info},
        {"modicon.png", &icon},
        {"assets/" + id + "/textures/block/big.png", &texture}};
    for (const auto& [name, data] : entries) {
        if (zip_file_add(archive, name.c_str(),
                         zip_source_buffer(archive, data->data(), data->size(), 0), 0) < 0)
            throw std::runtime_error("zip_file_add failed");
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

class NoEvents final : public app::EventSink {
public:
    StatusOf<std::string> deliver(std::string_view, const Json&) override { return ok_status; }
};

// A scratch home: the data folder, the pristine copies of the installed mods, the mod library
// with the listed versions and the saved list; removed at the end.
class ApplyHome {
public:
    ApplyHome() {
        // Anything put into the trash goes to the scratch home's own.
        ::setenv("XDG_DATA_HOME", (root_ / ".local" / "share").c_str(), 1);
        ::setenv("GIO_USE_VFS", "local", 1);
        if (!moddb_.start()) throw std::runtime_error("the fake Mod DB did not start");
        // The data folder is there before the state first detects it.
        fs::create_directories(mods_dir());
        std::ofstream(data_dir() / "clientsettings.json") << settings_text();

        state_ = app::make_app_state(bench::linux_home_folders(root_), {}, {});
        auto client = app::moddb_client_for(*state_, moddb_.base(), "Tovrin/bench");
        if (!client) throw std::runtime_error(client.error());
        library_ = client.value()->library_folder();

        auto context = std::make_shared<app::CommandContext>();
        context->app = std::make_shared<app::AppHandle>(app::PackageInfo{"Tovrin", "3.0.2"},
                                                        std::make_shared<NoEvents>());
        TypeCollection types;
        context->app->mount_event_table(app::register_app_events(types));
        context->state = state_;
        context_ = std::move(context);
        fill();
    }
    ~ApplyHome() {
        moddb_.stop();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path data_dir() const { return root_ / ".config" / "VintagestoryData"; }
    fs::path mods_dir() const { return data_dir() / "Mods"; }
    fs::path root() const { return root_; }
    const std::vector<fs::path>& library_files() const { return library_files_; }
    int moddb_requests() const { return moddb_.requests_under("/"); }

    // One call through the dispatcher, waited for.
    app::Reply call(const std::string& name, Json args) const {
        auto promise = std::make_shared<std::promise<app::Reply>>();
        auto answer = promise->get_future();
        app::CommandCall call{name, std::move(args), context_,
                              app::Responder([promise](app::Reply reply) {
                                  promise->set_value(std::move(reply));
                              })};
        if (!app::handle_command_call(app::app_dispatcher(), std::move(call)))
            throw std::runtime_error("no command " + name);
        app::Reply reply = answer.get();
        if (!reply.text.empty()) reply.value = Json::parse(reply.text);
        return reply;
    }

    // The folders as before the first apply, and the state's cache warm.
    void reset() const {
        std::error_code ignored;
        fs::remove_all(mods_dir(), ignored);
        fs::copy(pristine(), mods_dir());
        for (int i = 0; i < mod_count; ++i) fs::remove_all(library_ / installed_id(i), ignored);
        std::ofstream(data_dir() / "clientsettings.json", std::ios::trunc) << settings_text();
        if (const auto listed = call("list_mods", Json::object()); !listed.ok)
            throw std::runtime_error("list_mods failed: " + listed.value.dump());
        // The apply refuses while any game runs on the machine (the fake games of tests too).
        for (int i = 0; i < 500 && find_running_game(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

private:
    fs::path pristine() const { return root_ / "pristine"; }

    static std::string settings_text() {
        Json disabled = Json::array();
        for (int i = 0; i < mod_count; i += mod_count / switched_off)
            disabled.push_back(listed_id(i) + "@1.0.0");
        return Json({{"stringListSettings", {{"disabledMods", disabled}, {"modPaths", Json::array()}}}})
            .dump();
    }

    void fill() {
        Json list = Json::array();
        for (int i = 0; i < mod_count; ++i) {
            const auto seed = static_cast<std::uint32_t>(i);
            write_mod_zip(pristine() / (installed_id(i) + ".zip"), installed_id(i),
                          "1.0." + std::to_string(i), seed);
            const auto file = mods::mod_library_path(library_, listed_id(i), "1.0.0",
                                                     listed_id(i) + "-1.0.0.zip");
            write_mod_zip(file, listed_id(i), "1.0.0", seed + 100000);
            library_files_.push_back(file);
            list.push_back({{"modId", listed_id(i)}, {"version", "1.0.0"}, {"isActive", true}});
        }
        const auto saved = root_ / ".local" / "share" / "tovrin" / "Modlists" / "Bench.json";
        fs::create_directories(saved.parent_path());
        std::ofstream(saved) << Json({{"name", "Bench"}, {"mods", list}}).dump();
    }

    fs::path root_ = bench::make_scratch_folder();
    fakes::FakeModDb moddb_{root_ / "moddb"};
    fs::path library_;
    std::vector<fs::path> library_files_;
    std::shared_ptr<app::AppState> state_;
    std::shared_ptr<const app::CommandContext> context_;
};

// Counts the writes of one file name in a folder: a close after writing, or a rename onto it.
class WriteCounter {
public:
    WriteCounter(const fs::path& folder, std::string name)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
        if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0)
            throw std::runtime_error("inotify failed");
    }
    ~WriteCounter() { ::close(fd_); }

    // The writes since the last call.
    int take() const {
        int writes = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t length = ::read(fd_, buffer, sizeof buffer);
            if (length <= 0) return writes;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name_ == event->name) ++writes;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;
    std::string name_;
};

int run_process(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double load_average() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The copy and sync of the library files into an empty `target`; negative when a process failed.
double copy_and_sync_seconds(const ApplyHome& home, const fs::path& target) {
    std::vector<std::string> cp = {"cp"};
    for (const auto& file : home.library_files()) cp.push_back(file.string());
    cp.push_back(target.string());
    std::error_code ignored;
    fs::remove_all(target, ignored);
    fs::create_directories(target);
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    if (run_process(cp) != 0 || run_process({"sync"}) != 0) return -1;
    return seconds_since(start);
}

void BM_ApplyReplace(benchmark::State& bench) {
    const ApplyHome home;
    const WriteCounter settings(home.data_dir(), "clientsettings.json");
    const Json args = {{"source", {{"id", "Modlists/Bench.json"}}},
                       {"mode", "replace"},
                       {"importConfigs", false}};
    const double load_before = load_average();
    int writes = 0;
    double applied = 0, copied = 0;
    for (auto _ : bench) {
        home.reset();
        settings.take();
        ::sync();
        const auto start = std::chrono::steady_clock::now();
        const app::Reply reply = home.call("apply_modlist", args);
        const double apply_seconds = seconds_since(start);
        bench.SetIterationTime(apply_seconds);
        writes += settings.take();
        const Json& report = reply.value;
        if (!reply.ok || report["installed"] != mod_count || report["removed"] != mod_count ||
            report["toggled"] != switched_off || !report["failures"].empty()) {
            bench.SkipWithError(("the apply did not do its work: " + report.dump()).c_str());
            break;
        }
        const double copy_seconds = copy_and_sync_seconds(home, home.root() / "copied");
        if (copy_seconds < 0) {
            bench.SkipWithError("cp or sync failed");
            break;
        }
        applied += apply_seconds;
        copied += copy_seconds;
    }
    bench.counters["settings_writes"] =
        benchmark::Counter(writes, benchmark::Counter::kAvgIterations);
    bench.counters["moddb_requests"] = home.moddb_requests();
    bench.counters["cp_sync_ms"] =
        benchmark::Counter(copied * 1000, benchmark::Counter::kAvgIterations);
    bench.counters["vs_cp_sync"] = copied > 0 ? applied / copied : 0;
    bench.counters["load_before"] = load_before;
    bench.counters["load_after"] = load_average();
}

BENCHMARK(BM_ApplyReplace)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
