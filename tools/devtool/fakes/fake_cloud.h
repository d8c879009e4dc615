// The devtool's loopback community store as a real process for one test: started on a free port,
// stopped (SIGTERM, then reaped) by the destructor. It hands out the variables that point the
// manager at it, and reaches the fake's control endpoints: the trees, the request log, knobs and
// accounts made without the manager.
#pragma once

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace tovrin::testing {

class FakeCloud {
public:
    using Json = nlohmann::ordered_json;

    FakeCloud() {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(out[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, STDERR_FILENO);
            ::execl(TOVRIN_DEVTOOL, TOVRIN_DEVTOOL, "fake-cloud", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        output_ = ::fdopen(out[0], "r");
        const std::string first = read_line();
        const std::string prefix = "listening on ";
        if (first.rfind(prefix, 0) != 0)
            throw std::runtime_error("fake-cloud did not start: " + first);
        base_ = first.substr(prefix.size());
        for (int i = 0; i < 7; ++i) {
            const auto line = read_line();
            const auto eq = line.find('=');
            if (eq != std::string::npos) variables_[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }

    ~FakeCloud() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        if (output_ != nullptr) std::fclose(output_);
    }

    FakeCloud(const FakeCloud&) = delete;
    FakeCloud& operator=(const FakeCloud&) = delete;

    const std::string& base() const { return base_; }
    // TOVRIN_CLOUD_DATABASE=…, TOVRIN_CLOUD_API_KEY=…, … as the fake printed them.
    const std::map<std::string, std::string>& variables() const { return variables_; }
    const std::string& variable(const std::string& name) const { return variables_.at(name); }

    Json tree() const { return get("/__fake/tree"); }
    void seed(const Json& trees) const { send("PUT", "/__fake/tree", trees); }
    // Every request the fake answered so far, in order.
    Json requests() const { return get("/__fake/requests"); }
    // The next `count` requests matching `path` ("" = every database request) get this answer.
    void knob(const Json& knob) const { send("POST", "/__fake/knob", knob); }
    // A new account of "current" or "previous", as a sign-up reply.
    Json account(const std::string& project) const {
        return send("POST", "/__fake/accounts", Json{{"project", project}});
    }

private:
    Json get(const std::string& path) const {
        httplib::Client client(base_);
        const auto reply = client.Get(path.c_str());
        if (!reply) throw std::runtime_error("fake-cloud did not answer " + path);
        return Json::parse(reply->body);
    }

    Json send(const std::string& method, const std::string& path, const Json& body) const {
        httplib::Client client(base_);
        const auto text = body.dump();
        const auto reply = method == "PUT" ? client.Put(path.c_str(), text, "application/json")
                                           : client.Post(path.c_str(), text, "application/json");
        if (!reply) throw std::runtime_error("fake-cloud did not answer " + path);
        return Json::parse(reply->body);
    }

    std::string read_line() {
        std::string line;
        for (int c = std::fgetc(output_); c != EOF && c != '\n'; c = std::fgetc(output_))
            line.push_back(static_cast<char>(c));
        return line;
    }

    pid_t pid_ = -1;
    std::FILE* output_ = nullptr;
    std::string base_;
    std::map<std::string, std::string> variables_;
};

}  // namespace tovrin::testing
