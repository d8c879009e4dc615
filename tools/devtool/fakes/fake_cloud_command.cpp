// fake-cloud [--port N] [--data DIR] [--rules FILE]: the community store on 127.0.0.1 for tests and manual checks,
// speaking the HTTP forms the manager relies on:
//   POST /v1/accounts:signUp?key=K    anonymous sign-up (JSON reply: idToken, refreshToken,
//                                     expiresIn "3600", localId)
//   POST /v1/token?key=K              refresh (form grant_type=refresh_token&refresh_token=…;
//                                     reply id_token, refresh_token, expires_in, user_id); a
//                                     refresh token of the other project gets 400
//                                     PROJECT_NUMBER_MISMATCH
//   /current/….json, /previous/….json the two database roots: GET (200 null when missing,
//                                     ETag with X-Firebase-ETag, 304 for If-None-Match), PUT,
//                                     DELETE and PATCH (a root PATCH maps full paths to values,
//                                     applied all or nothing); auth= tokens; ".sv" timestamps;
//                                     the access rules of the database's rules file (by default
//                                     database.rules.json beside this file; refusals 401);
//                                     reads answer the query parameters of fake_cloud_query.h
//                                     (shallow, orderBy="$key" with its bounds and limits; a
//                                     query the service refuses gets 400 {"error": …})
// Id tokens are unsigned JWT-shaped texts whose claims carry aud, iss and user_id of their project.
//
// Control endpoints for tests (never part of the real protocol):
//   POST /__fake/knob      {"path": request path or "" for every database request, "method": …,
//                           "status": N, "body": text, "count": N, "drop": bool}: the next `count`
//                           matching requests get that answer (or a dropped connection)
//   POST /__fake/delay     {"ms": N}: every later request waits that long first
//   POST /__fake/accounts  {"project": "current"|"previous"}: signs up an account, as the
//                           sign-up endpoint does, without logging it
//   GET  /__fake/tree      both trees {"current": …, "previous": …}; PUT replaces them
//   GET  /__fake/requests  the request log so far (JSON array)
// With --data DIR the trees are read from DIR/current.json and DIR/previous.json at the start and
// written back after every change. The first line on stdout is "listening on http://127.0.0.1:PORT",
// then the variables that point the manager here, then one JSON line per request (method, root,
// path, its query parameters but the token, signed-in or not, status, and the body of database writes cut to 1000 bytes; never a
// token or key; dropped while nobody reads them).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <httplib.h>
#include <unistd.h>

#include "core/text/base64.h"
#include "tools/devtool/fakes/fake_cloud_query.h"
#include "tools/devtool/fakes/fake_cloud_rules.h"
#include "tools/devtool/fakes/fake_cloud_tree.h"
#include "tools/devtool/subcommand.h"

namespace tovrin::devtool {

namespace {

struct Project {
    std::string root;  // "current" or "previous"
    std::string key;
    std::string id;
};

const Project projects[] = {{"current", "fake-current-key", "fake-current-project"},
                            {"previous", "fake-previous-key", "fake-prev-project"}};

const Project* project_by_key(const std::string& key) {
    for (const auto& p : projects)
        if (p.key == key) return &p;
    return nullptr;
}

struct Account {
    std::string project;
    std::string uid;
};

struct Knob {
    std::string path;
    std::string method;
    int status = 0;
    std::optional<std::string> body;
    int count = 0;
    bool drop = false;
};

std::string url_base64(std::string_view bytes) {
    auto text = encode_base64(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (auto& c : text) {
        if (c == '+') c = '-';
        else if (c == '/') c = '_';
    }
    return text;
}

double now_ms() {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}

class FakeCloud {
public:
    FakeCloud(std::optional<std::filesystem::path> data, DatabaseRules rules)
        : data_(std::move(data)), rules_(std::move(rules)) {
        if (!data_) return;
        for (const auto& p : projects) {
            std::ifstream in(*data_ / (p.root + ".json"));
            if (!in) continue;
            std::stringstream text;
            text << in.rdbuf();
            trees_[p.root].set_root(Json::parse(text.str(), nullptr, false));
        }
    }

    void install(httplib::Server& server) {
        server.Post("/v1/accounts:signUp", [this](const auto& q, auto& r) { handle(q, r, &FakeCloud::sign_up); });
        // Read through a content reader: the HTTP library's own form reading refuses a form body
        // over 8 KB with 413, where the token service takes it.
        server.Post("/v1/token", [this](const httplib::Request& q, httplib::Response& r,
                                        const httplib::ContentReader& read) {
            httplib::Request whole = q;
            read([&](const char* data, std::size_t size) {
                whole.body.append(data, size);
                return true;
            });
            handle(whole, r, &FakeCloud::refresh);
        });
        const char* db = R"(/(current|previous)(/.*)\.json)";
        server.Get(db, [this](const auto& q, auto& r) { handle(q, r, &FakeCloud::database); });
        server.Put(db, [this](const auto& q, auto& r) { handle(q, r, &FakeCloud::database); });
        server.Patch(db, [this](const auto& q, auto& r) { handle(q, r, &FakeCloud::database); });
        server.Delete(db, [this](const auto& q, auto& r) { handle(q, r, &FakeCloud::database); });
        server.Post("/__fake/knob", [this](const auto& q, auto& r) { control(q, r, &FakeCloud::add_knob); });
        server.Post("/__fake/delay", [this](const auto& q, auto& r) { control(q, r, &FakeCloud::set_delay); });
        server.Post("/__fake/accounts", [this](const auto& q, auto& r) { control(q, r, &FakeCloud::mint); });
        server.Get("/__fake/tree", [this](const auto& q, auto& r) { control(q, r, &FakeCloud::dump); });
        server.Put("/__fake/tree", [this](const auto& q, auto& r) { control(q, r, &FakeCloud::seed); });
        server.Get("/__fake/requests", [this](const auto& q, auto& r) { control(q, r, &FakeCloud::requests); });
    }

private:
    using Handler = void (FakeCloud::*)(const httplib::Request&, httplib::Response&, Json& entry);

    void handle(const httplib::Request& request, httplib::Response& response, Handler handler) {
        int delay = 0;
        {
            std::lock_guard lock(mutex_);
            delay = delay_ms_;
        }
        if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        std::lock_guard lock(mutex_);
        Json entry = {{"method", request.method}, {"path", request.path}};
        if (const auto query = query_key(request); !query.empty()) entry["query"] = query;
        if (auto knob = take_knob(request)) {
            entry["knob"] = true;
            if (knob->drop) {
                entry["status"] = "dropped";
                response.set_content_provider(
                    1000, "application/json",
                    [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            } else {
                response.status = knob->status == 0 ? 200 : knob->status;
                response.set_content(knob->body.value_or("null"), "application/json");
                entry["status"] = response.status;
            }
        } else {
            (this->*handler)(request, response, entry);
            entry["status"] = response.status;
        }
        log_.push_back(entry);
        print_request(entry);
    }

    // The request's line on stdout, its body cut short. Stdout is non-blocking by then: a line
    // nobody reads is dropped rather than stalling every later request.
    static void print_request(Json entry) {
        if (entry.contains("body") && entry["body"].get_ref<const std::string&>().size() > 1000)
            entry["body"] = entry["body"].get<std::string>().substr(0, 1000) + "…";
        const auto line = entry.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
        [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, line.data(), line.size());
    }

    void control(const httplib::Request& request, httplib::Response& response, Handler handler) {
        std::lock_guard lock(mutex_);
        Json ignored;
        (this->*handler)(request, response, ignored);
    }

    std::optional<Knob> take_knob(const httplib::Request& request) {
        const bool is_database = request.path.rfind("/current/", 0) == 0 ||
                                 request.path.rfind("/previous/", 0) == 0;
        for (auto it = knobs_.begin(); it != knobs_.end(); ++it) {
            const bool path_matches = it->path.empty() ? is_database : it->path == request.path;
            if (!path_matches || (!it->method.empty() && it->method != request.method)) continue;
            Knob knob = *it;
            if (--it->count <= 0) knobs_.erase(it);
            return knob;
        }
        return std::nullopt;
    }

    static void reply(httplib::Response& response, int status, const Json& body) {
        response.status = status;
        response.set_content(body.dump(), "application/json");
    }

    static void auth_error(httplib::Response& response, const char* message) {
        reply(response, 400, {{"error", {{"code", 400}, {"message", message}}}});
    }

    Json new_account(const Project& project) {
        static std::mt19937_64 random(std::random_device{}());
        const auto word = [&] {
            std::string out;
            static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
            for (int i = 0; i < 28; ++i) out.push_back(letters[random() % 62]);
            return out;
        };
        const auto uid = word();
        const auto refresh_token = "rt-" + project.root + "-" + word();
        accounts_[refresh_token] = Account{project.root, uid};
        return {{"kind", "identitytoolkit#SignupNewUserResponse"},
                {"idToken", new_id_token(project, uid)},
                {"refreshToken", refresh_token},
                {"expiresIn", "3600"},
                {"localId", uid}};
    }

    std::string new_id_token(const Project& project, const std::string& uid) {
        const double expires = now_ms() + 3600000;
        const Json claims = {{"aud", project.id},
                             {"iss", "https://securetoken.fake/" + project.id},
                             {"user_id", uid},
                             {"exp", static_cast<std::int64_t>(expires / 1000)},
                             {"n", ++tokens_made_}};
        const auto token = url_base64(R"({"alg":"none","typ":"JWT"})") + "." +
                           url_base64(claims.dump()) + ".";
        id_tokens_[token] = {Account{project.root, uid}, expires};
        return token;
    }

    void sign_up(const httplib::Request& request, httplib::Response& response, Json&) {
        const auto* project = project_by_key(request.get_param_value("key"));
        if (project == nullptr) return auth_error(response, "API_KEY_INVALID");
        const auto body = Json::parse(request.body, nullptr, false);
        if (!body.is_object() || body.value("returnSecureToken", false) != true)
            return auth_error(response, "INVALID_REQUEST");
        reply(response, 200, new_account(*project));
    }

    void refresh(const httplib::Request& request, httplib::Response& response, Json&) {
        const auto* project = project_by_key(request.get_param_value("key"));
        if (project == nullptr) return auth_error(response, "API_KEY_INVALID");
        if (request.get_header_value("Content-Type") != "application/x-www-form-urlencoded")
            return auth_error(response, "INVALID_REQUEST");
        httplib::Params form;
        httplib::detail::parse_query_text(request.body, form);
        const auto grant = form.find("grant_type");
        const auto token = form.find("refresh_token");
        if (grant == form.end() || grant->second != "refresh_token" || token == form.end())
            return auth_error(response, "INVALID_GRANT_TYPE");
        const auto account = accounts_.find(token->second);
        if (account == accounts_.end()) return auth_error(response, "INVALID_REFRESH_TOKEN");
        if (account->second.project != project->root)
            return auth_error(response, "PROJECT_NUMBER_MISMATCH");
        reply(response, 200,
              {{"access_token", "unused"},
               {"expires_in", "3600"},
               {"token_type", "Bearer"},
               {"refresh_token", token->second},
               {"id_token", new_id_token(*project, account->second.uid)},
               {"user_id", account->second.uid},
               {"project_id", project->id}});
    }

    // The account of the request's auth= token for `root`; empty when there is none or it is
    // unknown, expired or of the other project (then `refused` is set).
    std::string signed_in_uid(const httplib::Request& request, const std::string& root,
                              bool& refused) {
        refused = false;
        if (!request.has_param("auth")) return {};
        const auto it = id_tokens_.find(request.get_param_value("auth"));
        if (it == id_tokens_.end() || it->second.second <= now_ms() ||
            it->second.first.project != root) {
            refused = true;
            return {};
        }
        return it->second.first.uid;
    }

    struct Served {
        std::string text;
        std::string etag;
    };

    // The text and ETag of a read, kept until the trees change: a community listing of
    // thousands of lists would otherwise be copied and written out for every read, and the
    // fake's time would count as the manager's.
    const Served& served(const std::string& root, const FakeTree& tree, const Path& path,
                         const ReadQuery& query, const std::string& query_key) {
        std::string key = root;
        for (const auto& part : path) key += "/" + part;
        key += "?" + query_key;
        auto it = served_.find(key);
        if (it == served_.end()) {
            const Json* value = tree.find(path);
            Served read{(value == nullptr ? Json(nullptr) : answer_query(*value, query)).dump(), "\""};
            read.etag += std::to_string(std::hash<std::string>{}(read.text)) + '"';
            it = served_.emplace(std::move(key), std::move(read)).first;
        }
        return it->second;
    }

    // The request's query parameters other than the token, as one text.
    static std::string query_key(const httplib::Request& request) {
        std::string key;
        for (const auto& [name, value] : request.params)
            if (name != "auth") key += name + "=" + value + "&";
        return key;
    }

    void database(const httplib::Request& request, httplib::Response& response, Json& entry) {
        const auto root = request.matches[1].str();
        const auto path = split_path(request.matches[2].str());
        entry["root"] = root;
        bool refused = false;
        const auto uid = signed_in_uid(request, root, refused);
        entry["signedIn"] = !uid.empty();
        auto& tree = trees_[root];
        const auto deny = [&] { reply(response, 401, {{"error", "Permission denied"}}); };
        if (refused) return deny();
        if (request.method == "GET") {
            if (!rules_.may_read(tree.root(), path, uid, now_ms())) return deny();
            auto query = parse_read_query(request.params);
            if (auto* refused_query = std::get_if<std::string>(&query))
                return reply(response, 400, {{"error", *refused_query}});
            const auto& read = served(root, tree, path, std::get<ReadQuery>(query), query_key(request));
            if (request.get_header_value("X-Firebase-ETag") == "true") {
                response.set_header("ETag", read.etag);
                if (request.get_header_value("If-None-Match") == read.etag) {
                    response.status = 304;
                    return;
                }
            }
            response.status = 200;
            response.set_content(read.text, "application/json");
            return;
        }
        entry["body"] = request.body;
        Json body = nullptr;
        if (request.method != "DELETE") {
            body = Json::parse(request.body, nullptr, false);
            if (body.is_discarded())
                return reply(response, 400, {{"error", "Invalid data; couldn't parse JSON object."}});
        }
        std::vector<std::pair<Path, Json>> writes;
        if (request.method == "PATCH") {
            if (!body.is_object())
                return reply(response, 400, {{"error", "Invalid data; couldn't parse JSON object."}});
            for (auto& [key, value] : body.items()) {
                Path full = path;
                for (auto& part : split_path(key)) full.push_back(part);
                writes.emplace_back(std::move(full), value);
            }
        } else {
            writes.emplace_back(path, request.method == "DELETE" ? Json(nullptr) : body);
        }
        // The rules see the tree before the request and after all of its writes together.
        const double now = now_ms();
        FakeTree next = tree;
        std::vector<Path> paths;
        for (auto& [target, value] : writes) {
            next.set(target, value, now);
            paths.push_back(target);
        }
        if (!rules_.may_write(tree.root(), next.root(), paths, uid, now)) return deny();
        tree = std::move(next);
        served_.clear();
        save();
        reply(response, 200, request.method == "DELETE" ? Json(nullptr) : body);
    }

    void save() {
        if (!data_) return;
        for (const auto& p : projects) {
            std::ofstream out(*data_ / (p.root + ".json"), std::ios::trunc);
            out << trees_[p.root].root().dump(2);
        }
    }

    void add_knob(const httplib::Request& request, httplib::Response& response, Json&) {
        const auto body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) return reply(response, 400, {{"error", "not an object"}});
        Knob knob;
        knob.path = body.value("path", "");
        knob.method = body.value("method", "");
        knob.status = body.value("status", 0);
        if (body.contains("body") && body["body"].is_string()) knob.body = body["body"].get<std::string>();
        knob.count = body.value("count", 1);
        knob.drop = body.value("drop", false);
        knobs_.push_back(knob);
        reply(response, 200, nullptr);
    }

    void set_delay(const httplib::Request& request, httplib::Response& response, Json&) {
        const auto body = Json::parse(request.body, nullptr, false);
        delay_ms_ = body.is_object() ? body.value("ms", 0) : 0;
        reply(response, 200, nullptr);
    }

    void mint(const httplib::Request& request, httplib::Response& response, Json&) {
        const auto body = Json::parse(request.body, nullptr, false);
        const auto name = body.is_object() ? body.value("project", "current") : "current";
        for (const auto& p : projects)
            if (p.root == name) return reply(response, 200, new_account(p));
        reply(response, 400, {{"error", "unknown project"}});
    }

    void dump(const httplib::Request&, httplib::Response& response, Json&) {
        Json out = Json::object();
        for (const auto& p : projects) out[p.root] = trees_[p.root].root();
        reply(response, 200, out);
    }

    void seed(const httplib::Request& request, httplib::Response& response, Json&) {
        const auto body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) return reply(response, 400, {{"error", "not an object"}});
        for (const auto& p : projects) trees_[p.root].set_root(body.value(p.root, Json(nullptr)));
        served_.clear();
        save();
        reply(response, 200, nullptr);
    }

    void requests(const httplib::Request&, httplib::Response& response, Json&) {
        reply(response, 200, Json(log_));
    }

    std::optional<std::filesystem::path> data_;
    DatabaseRules rules_;
    std::mutex mutex_;
    std::map<std::string, FakeTree> trees_;
    std::map<std::string, Served> served_;  // by root and path
    std::map<std::string, Account> accounts_;                            // by refresh token
    std::map<std::string, std::pair<Account, double>> id_tokens_;        // by id token
    std::vector<Knob> knobs_;
    std::vector<Json> log_;
    int delay_ms_ = 0;
    std::int64_t tokens_made_ = 0;
};

std::optional<DatabaseRules> load_rules(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fake-cloud: could not read the rules file %s\n", path.c_str());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return DatabaseRules::parse(text.str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fake-cloud: %s: %s\n", path.c_str(), e.what());
        return std::nullopt;
    }
}

constexpr const char* usage = "usage: tovrin-devtool fake-cloud [--port N] [--data DIR] [--rules FILE]\n";

int fake_cloud(const std::vector<std::string>& args) {
    int port = 0;
    std::optional<std::filesystem::path> data;
    std::filesystem::path rules_file = TOVRIN_FAKE_CLOUD_RULES;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "%s", usage);
            return 2;
        }
        if (args[i] == "--port") {
            port = std::atoi(args[++i].c_str());
        } else if (args[i] == "--data") {
            data = args[++i];
        } else if (args[i] == "--rules") {
            rules_file = args[++i];
        } else {
            std::fprintf(stderr, "%s", usage);
            return 2;
        }
    }
    auto rules = load_rules(rules_file);
    if (!rules) return 1;
    FakeCloud cloud(data, std::move(*rules));
    httplib::Server server;
    cloud.install(server);
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        std::fprintf(stderr, "fake-cloud: could not listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    const auto base = "http://127.0.0.1:" + std::to_string(bound);
    std::printf("listening on %s\n", base.c_str());
    std::printf("TOVRIN_CLOUD_DATABASE=%s/current\n", base.c_str());
    std::printf("TOVRIN_CLOUD_API_KEY=%s\n", projects[0].key.c_str());
    std::printf("TOVRIN_CLOUD_SIGN_UP=%s/v1/accounts:signUp\n", base.c_str());
    std::printf("TOVRIN_CLOUD_TOKEN=%s/v1/token\n", base.c_str());
    std::printf("TOVRIN_CLOUD_PREVIOUS_DATABASE=%s/previous\n", base.c_str());
    std::printf("TOVRIN_CLOUD_PREVIOUS_API_KEY=%s\n", projects[1].key.c_str());
    std::printf("TOVRIN_CLOUD_PREVIOUS_ID=%s\n", projects[1].id.c_str());
    std::fflush(stdout);
    ::fcntl(STDOUT_FILENO, F_SETFL, ::fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
    server.listen_after_bind();
    return 0;
}

const DevtoolSubcommand fake_cloud_command{
    {"fake-cloud", "fake-cloud [--port N] [--data DIR] [--rules FILE]",
     "serves a loopback community store (database and sign-in) for tests", fake_cloud}};

}  // namespace

}  // namespace tovrin::devtool
