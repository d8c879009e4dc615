// FakeModDb: a stand-in for the Mod DB on 127.0.0.1 speaking its JSON interface over real HTTP,
// for tests (in process) and for `tovrin-devtool fake-moddb` (as a process of its own).
//
// Everything is read from a root folder per request, so a test may change files while it runs:
//   /api/mods?orderby=downloads&orderdirection=desc   ROOT/api/mods.json
//     with &gameversions[]=ID                          ROOT/api/mods-gv-ID.json
//   /api/mod/{id}                                      ROOT/api/mod/{id}.json, the id matched
//                                                      ignoring case; else, as the real Mod DB
//                                                      does, the record whose numeric `modid`
//                                                      or one of whose releases' `modidstr` is
//                                                      the id (ignoring case); else 200
//                                                      {"statuscode":"404"}
//   /api/gameversions                                  ROOT/api/gameversions.json
//   any other path                                     the file at that path below ROOT
// ROOT/behaviours.json scripts replies by request target (or path), e.g.
//   {"/api/mods": {"status": 503, "delayMs": 200, "body": "...", "contentType": "...",
//                  "drip": {"bytes": 10, "everyMs": 100}, "stall": true,
//                  "redirectHops": 11, "redirectTo": "http://...",
//                  "contentLength": "missing" | "wrong" | 123456, "gate": 4}}
// "gate" holds each reply until that many requests are in flight (or 10 s pass). A stall lasts
// until the server stops. Every answered request is reported to the log callback with its target,
// status and the requests in flight. Handlers run on cpp-httplib's thread pool; the counters are
// atomic and the log callback is called under a mutex.
//
// Files are served as they are read: whoever changes them while the fake runs writes them whole
// (write() and generate_catalogue() write a temporary file and rename it), so a reply never
// carries half a file.
//
// generate_catalogue() writes a synthetic catalogue of N mods with their records and release zips.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <zip.h>

namespace tovrin::fakes {

// Writes `contents` to a temporary file beside `path` and renames it into place, so that a
// reader finds the old file, none, or the whole new one.
inline void write_whole_file(const std::filesystem::path& path, const std::string& contents) {
    std::filesystem::create_directories(path.parent_path());
    auto temporary = path;
    temporary += ".writing";
    std::ofstream(temporary, std::ios::binary | std::ios::trunc) << contents;
    std::filesystem::rename(temporary, path);
}

class FakeModDb {
public:
    using Log = std::function<void(const std::string& target, int status, int in_flight)>;

    explicit FakeModDb(std::filesystem::path root, Log log = {})
        : root_(std::move(root)), log_(std::move(log)) {
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            handle(request, response);
        });
    }
    ~FakeModDb() { stop(); }
    FakeModDb(const FakeModDb&) = delete;
    FakeModDb& operator=(const FakeModDb&) = delete;

    // Binds 127.0.0.1 (port 0: any free one) and serves on a thread of its own; false when the
    // port cannot be bound.
    bool start(int port = 0) {
        if (!bind(port)) return false;
        serve();
        return true;
    }

    // The two halves of start(), for a caller that needs the address (base()) before anything is
    // answered: the port is taken, but connections wait in the backlog until serve().
    bool bind(int port = 0) {
        port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1")
                          : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
        return port_ > 0;
    }
    void serve() {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() before the server loop runs would be lost and the join would hang.
        for (int waited = 0; !server_.is_running() && waited < 5000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& root() const { return root_; }

    // Writes a file below the root (a path like "api/mods.json"), whole.
    void write(const std::string& relative, const std::string& contents) const {
        write_whole_file(root_ / relative, contents);
    }

    // Requests whose path is `path`, and whose path starts with `prefix`.
    int requests_to(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto found = counts_.find(path);
        return found == counts_.end() ? 0 : found->second;
    }
    int requests_under(const std::string& prefix) const {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (const auto& [path, count] : counts_)
            if (path.rfind(prefix, 0) == 0) total += count;
        return total;
    }
    int max_in_flight() const { return max_in_flight_.load(); }
    // The request target (path and query, as sent) of the last request to `path`; empty if none.
    std::string last_target(const std::string& path) const {
        std::lock_guard lock(mutex_);
        const auto found = last_targets_.find(path);
        return found == last_targets_.end() ? std::string() : found->second;
    }

private:
    struct InFlight {
        explicit InFlight(FakeModDb& fake) : fake_(fake) {
            std::lock_guard lock(fake.mutex_);
            const int now = ++fake.in_flight_;
            fake.max_in_flight_ = std::max(fake.max_in_flight_.load(), now);
            fake.changed_.notify_all();
        }
        ~InFlight() {
            std::lock_guard lock(fake_.mutex_);
            --fake_.in_flight_;
        }
        FakeModDb& fake_;
    };

    static std::optional<std::string> read_file(const std::filesystem::path& path) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    nlohmann::json behaviour_for(const httplib::Request& request) const {
        const auto text = read_file(root_ / "behaviours.json");
        if (!text) return nullptr;
        const auto all = nlohmann::json::parse(*text, nullptr, false);
        if (!all.is_object()) return nullptr;
        for (const auto& key : {request.target, request.path})
            if (all.contains(key)) return all[key];
        return nullptr;
    }

    // The file a request names; none for paths that climb out of the root.
    std::optional<std::filesystem::path> file_for(const httplib::Request& request) {
        const std::string& path = request.path;
        if (path == "/api/mods") {
            if (request.has_param("gameversions[]"))
                return root_ / "api" / ("mods-gv-" + request.get_param_value("gameversions[]") + ".json");
            return root_ / "api" / "mods.json";
        }
        if (path == "/api/gameversions") return root_ / "api" / "gameversions.json";
        if (path.rfind("/api/mod/", 0) == 0) return record_file(lower(path.substr(9)));
        const auto relative = std::filesystem::path(path.substr(1)).lexically_normal();
        for (const auto& part : relative)
            if (part == "..") return std::nullopt;
        return root_ / relative;
    }

    static std::string lower(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    // The record file of a mod id (lower-cased): the file of that name, else the one the
    // record index gives for a numeric id or a release's mod id string.
    std::optional<std::filesystem::path> record_file(const std::string& id) {
        const auto folder = root_ / "api" / "mod";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (lower(entry.path().stem().string()) == id) return entry.path();
        std::lock_guard lock(index_mutex_);
        refresh_record_index(folder);
        const auto found = record_index_.find(id);
        if (found == record_index_.end()) return std::nullopt;
        return found->second;
    }

    // Rebuilt whenever the folder changed (a file added, removed or renamed into place, as every
    // whole write is); called under index_mutex_.
    void refresh_record_index(const std::filesystem::path& folder) {
        std::error_code error;
        const auto stamp = std::filesystem::last_write_time(folder, error);
        if (error || (indexed_ && stamp == index_stamp_)) return;
        record_index_.clear();
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const auto text = read_file(entry.path());
            if (!text) continue;
            const auto record = nlohmann::json::parse(*text, nullptr, false);
            if (!record.is_object() || !record.contains("mod") || !record["mod"].is_object())
                continue;
            const auto& mod = record["mod"];
            if (mod.contains("modid") && mod["modid"].is_number_integer())
                record_index_.emplace(std::to_string(mod["modid"].get<long long>()), entry.path());
            if (!mod.contains("releases") || !mod["releases"].is_array()) continue;
            for (const auto& release : mod["releases"])
                if (release.is_object() && release.contains("modidstr") &&
                    release["modidstr"].is_string())
                    record_index_.emplace(lower(release["modidstr"].get<std::string>()),
                                          entry.path());
        }
        index_stamp_ = stamp;
        indexed_ = true;
    }

    bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return stopping_ || done(); }) && !stopping_;
    }

    void handle(const httplib::Request& request, httplib::Response& response) {
        InFlight counted(*this);
        {
            std::lock_guard lock(mutex_);
            ++counts_[request.path];
            last_targets_[request.path] = request.target;
        }
        const auto behaviour = behaviour_for(request);
        auto number = [&](const char* key, long fallback) {
            return behaviour.is_object() && behaviour.contains(key) && behaviour[key].is_number()
                       ? behaviour[key].get<long>()
                       : fallback;
        };
        if (const long gate = number("gate", 0); gate > 0)
            wait_until([&] { return in_flight_ >= gate; }, std::chrono::seconds(10));
        if (const long delay = number("delayMs", 0); delay > 0)
            wait_until([] { return false; }, std::chrono::milliseconds(delay));
        if (behaviour.is_object() && behaviour.value("stall", false))
            wait_until([] { return false; }, std::chrono::hours(1));

        if (answer_redirect(request, response, behaviour)) return report(request, response);

        std::optional<std::string> body;
        if (behaviour.is_object() && behaviour.contains("body"))
            body = behaviour["body"].get<std::string>();
        else if (const auto file = file_for(request))
            body = read_file(*file);
        // The real Mod DB answers an unknown mod with HTTP 200 and its own status 404.
        if (!body && request.path.rfind("/api/mod/", 0) == 0) body = R"({"statuscode":"404"})";
        int status = static_cast<int>(number("status", body ? 200 : 404));
        const std::string content = body.value_or("not found");
        std::string type = behaviour.is_object() && behaviour.contains("contentType")
                               ? behaviour["contentType"].get<std::string>()
                               : (request.path.rfind("/api/", 0) == 0 ||
                                          (request.path.size() > 5 &&
                                           request.path.substr(request.path.size() - 5) == ".json")
                                      ? "application/json"
                                      : "application/octet-stream");
        response.status = status;
        send_body(response, content, type, behaviour);
        report(request, response);
    }

    bool answer_redirect(const httplib::Request& request, httplib::Response& response,
                         const nlohmann::json& behaviour) {
        if (!behaviour.is_object()) return false;
        if (behaviour.contains("redirectTo")) {
            response.set_redirect(behaviour["redirectTo"].get<std::string>(), 302);
            return true;
        }
        const long hops = behaviour.value("redirectHops", 0L);
        if (hops <= 0) return false;
        const long hop = request.has_param("hop") ? std::stol(request.get_param_value("hop")) : 0;
        if (hop >= hops) return false;
        response.set_redirect(request.path + "?hop=" + std::to_string(hop + 1), 302);
        return true;
    }

    void send_body(httplib::Response& response, const std::string& content, const std::string& type,
                   const nlohmann::json& behaviour) {
        const auto drip = behaviour.is_object() ? behaviour.value("drip", nlohmann::json()) : nlohmann::json();
        const auto length = behaviour.is_object() ? behaviour.value("contentLength", nlohmann::json())
                                                  : nlohmann::json();
        if (drip.is_null() && length.is_null()) {
            response.set_content(content, type);
            return;
        }
        const std::size_t piece = drip.is_object() ? drip.value("bytes", 1024UL) : content.size();
        const long every = drip.is_object() ? drip.value("everyMs", 0L) : 0L;
        auto provide = [this, content, piece, every](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= content.size()) return false;
            if (offset > 0 && every > 0) {
                wait_until([] { return false; }, std::chrono::milliseconds(every));
                if (stopping_) return false;
            }
            const std::size_t n = std::max<std::size_t>(1, std::min(piece, content.size() - offset));
            sink.write(content.data() + offset, n);
            return true;
        };
        if (length.is_string() && length.get<std::string>() == "missing") {
            response.set_chunked_content_provider(type, [provide, size = content.size()](
                                                            std::size_t offset, httplib::DataSink& sink) {
                if (offset >= size) {
                    sink.done();
                    return true;
                }
                return provide(offset, sink);
            });
            return;
        }
        std::size_t declared = content.size();
        if (length.is_number()) declared = length.get<std::size_t>();
        if (length.is_string() && length.get<std::string>() == "wrong") declared = content.size() + 100;
        response.set_content_provider(declared, type,
                                      [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          return provide(offset, sink);
                                      });
    }

    void report(const httplib::Request& request, const httplib::Response& response) {
        if (!log_) return;
        std::lock_guard lock(mutex_);
        log_(request.target, response.status, in_flight_);
    }

    std::filesystem::path root_;
    Log log_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<bool> stopping_{false};
    int in_flight_ = 0;
    std::atomic<int> max_in_flight_{0};
    std::map<std::string, int> counts_;
    std::map<std::string, std::string> last_targets_;
    std::mutex index_mutex_;
    bool indexed_ = false;
    std::filesystem::file_time_type index_stamp_;
    std::map<std::string, std::filesystem::path> record_index_;
};

// A release zip of a generated mod: its modinfo.json, stored uncompressed (small and quick to
// write for a catalogue of thousands). False when it cannot be written.
inline bool write_generated_release(const std::filesystem::path& path, const std::string& id,
                                    const std::string& name, const std::string& version) {
    std::filesystem::create_directories(path.parent_path());
    auto temporary = path;
    temporary += ".writing";
    const std::string manifest = nlohmann::json({{"type", "code"},
                                                 {"modid", id},
                                                 {"name", name},
                                                 {"version", version}})
                                     .dump();
    int error = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) return false;
    zip_source_t* source = zip_source_buffer(archive, manifest.data(), manifest.size(), 0);
    const zip_int64_t index = zip_file_add(archive, "modinfo.json", source, ZIP_FL_ENC_UTF_8);
    if (index < 0) zip_source_free(source);
    const bool stored = index >= 0 && zip_set_file_compression(archive, index, ZIP_CM_STORE, 0) == 0;
    if (zip_close(archive) != 0 || !stored) return false;
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    return !renamed;
}

// A synthetic Mod DB under `root`: api/mods.json with `count` mods (realistic lengths, Unicode
// names and tags, downloads skewed so a few mods have most of them), api/gameversions.json with
// the catalogue of each game version (api/mods-gv-{tagid}.json: the mods with a release tagged
// with it), one api/mod/{id}.json per mod and its release's zip under files/. Every file is
// written whole. A release's `mainfile` is written
// as the real Mod DB writes it: a full link (on `base`, the fake's own address, when given; else
// a path on the site) ending in "?dl=" and the file name as it is, with its blank. Every fourth
// mod's release is untagged, which the Mod DB writes as the game version "0.0.0". The same seed
// gives the same catalogue.
inline void generate_catalogue(const std::filesystem::path& root, std::size_t count,
                               const std::string& base = "", std::uint32_t seed = 20261231) {
    std::mt19937 random(seed);
    const char* words[] = {"storage", "tidy",   "better", "crates",  "trader",  "farm",
                           "forge",   "hammer", "lantern", "map",    "prospect", "quiver",
                           "ruins",   "saddle", "temporal", "vessel", "wolf",    "xylem",
                           "Größe",   "Fähre",  "Ящик",    "倉庫",    "Śpiew",   "Nøkkel"};
    const char* tags[] = {"QoL", "Storage", "Crafting", "Worldgen", "Cosmetic", "Library",
                          "Tweak", "Économie", "Mechanics", "Wildcraft"};
    const char* sides[] = {"client", "server", "both"};
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    auto phrase = [&](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) {
            if (i) text += ' ';
            text += words[pick(std::size(words))];
        }
        return text;
    };
    nlohmann::json mods = nlohmann::json::array();
    std::filesystem::create_directories(root / "api" / "mod");
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t numeric = static_cast<std::uint32_t>(i + 1);
        const std::string id = "mod" + std::to_string(numeric) + words[pick(18)];
        const std::string file = "files/" + id + "_1.0.0.zip";
        std::string name = phrase(1 + pick(3));
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        nlohmann::json tag_list = nlohmann::json::array();
        for (std::size_t t = pick(4); t > 0; --t) tag_list.push_back(tags[pick(std::size(tags))]);
        if (tag_list.empty()) tag_list.push_back("");
        const double u = std::uniform_real_distribution<double>(0, 1)(random);
        const auto downloads = static_cast<std::uint32_t>(5'000'000 * std::pow(u, 12));
        const std::string released = "20" + std::to_string(20 + pick(6)) + "-0" +
                                     std::to_string(1 + pick(9)) + "-1" + std::to_string(pick(9)) +
                                     " 1" + std::to_string(pick(9)) + ":2" + std::to_string(pick(9)) + ":00";
        mods.push_back({{"modid", numeric},
                        {"assetid", numeric + 1000},
                        {"downloads", downloads},
                        {"follows", downloads / 97},
                        {"trendingpoints", pick(500)},
                        {"comments", pick(300)},
                        {"name", name},
                        {"summary", "A " + phrase(8 + pick(20)) + " &amp; more."},
                        {"modidstrs", nlohmann::json::array({id})},
                        {"author", phrase(1)},
                        {"urlalias", i % 3 == 0 ? nlohmann::json(nullptr) : nlohmann::json(id)},
                        {"side", sides[pick(3)]},
                        {"type", "mod"},
                        {"logo", i % 5 == 0 ? nlohmann::json(nullptr)
                                            : nlohmann::json("https://example.invalid/logo/" + id + ".png")},
                        {"tags", tag_list},
                        {"lastreleased", released}});
        nlohmann::json record = {{"statuscode", "200"},
                                 {"mod",
                                  {{"modid", numeric},
                                   {"assetid", numeric + 1000},
                                   {"name", name},
                                   {"text", "<p>" + phrase(30) + "</p>"},
                                   {"author", mods.back()["author"]},
                                   {"urlalias", mods.back()["urlalias"]},
                                   {"side", mods.back()["side"]},
                                   {"tags", tag_list},
                                   {"downloads", downloads},
                                   {"releases",
                                    nlohmann::json::array({{{"releaseid", numeric * 10},
                                                            {"modidstr", id},
                                                            {"mainfile", base + "/" + file + "?dl=" + id + " 1.0.0.zip"},
                                                            {"filename", id + "_1.0.0.zip"},
                                                            {"modversion", "1.0.0"},
                                                            {"tags", i % 4 == 3 ? nlohmann::json({"0.0.0"})
                                                                                : nlohmann::json({"1.21.0", "1.20.12"})},
                                                            {"created", released},
                                                            {"changelog", "<ul><li>First release</li></ul>"}}})},
                                   {"screenshots", nlohmann::json::array()}}}};
        write_whole_file(root / "api" / "mod" / (id + ".json"), record.dump());
        write_generated_release(root / file, id, name, "1.0.0");
    }
    const nlohmann::json game_versions = {
        {{"tagid", -281474976710651LL}, {"name", "1.9.5"}, {"color", "#CCCCCC"}},
        {{"tagid", -281474976710500LL}, {"name", "1.20.12"}, {"color", "#CCCCCC"}},
        {{"tagid", -281474976710401LL}, {"name", "1.21.0-rc.1"}, {"color", "#CCCCCC"}},
        {{"tagid", -281474976710400LL}, {"name", "1.21.0"}, {"color", "#CCCCCC"}}};
    for (const auto& version : game_versions) {
        // Every mod's one release is tagged 1.21.0 and 1.20.12, but every fourth's.
        const std::string tag = version["name"];
        nlohmann::json tagged = nlohmann::json::array();
        if (tag == "1.21.0" || tag == "1.20.12")
            for (std::size_t i = 0; i < mods.size(); ++i)
                if (i % 4 != 3) tagged.push_back(mods[i]);
        write_whole_file(root / "api" /
                             ("mods-gv-" + std::to_string(version["tagid"].get<long long>()) + ".json"),
                         nlohmann::json({{"statuscode", "200"}, {"mods", tagged}}).dump());
    }
    write_whole_file(root / "api" / "gameversions.json",
                     nlohmann::json({{"statuscode", "200"}, {"gameversions", game_versions}}).dump());
    // Last, so a reader that polls for the catalogue finds everything it names.
    write_whole_file(root / "api" / "mods.json",
                     nlohmann::json({{"statuscode", "200"}, {"mods", mods}}).dump());
}

}  // namespace tovrin::fakes
