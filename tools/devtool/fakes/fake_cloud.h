// The devtool's loopback community store as a real process for one test (FakeProcess), on a free
// port. It hands out the variables that point the manager at it, and reaches the fake's control
// endpoints: the trees, the request log, knobs and accounts made without the manager.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tools/devtool/fakes/fake_process.h"

namespace tovrin::testing {

class FakeCloud {
public:
    using Json = nlohmann::ordered_json;

    FakeCloud() : process_({"fake-cloud"}) {
        base_ = process_.read_listening_address("fake-cloud");
        for (int i = 0; i < 7; ++i) {
            const auto line = process_.read_line();
            const auto eq = line.find('=');
            if (eq != std::string::npos) variables_[line.substr(0, eq)] = line.substr(eq + 1);
        }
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
    // Every later request waits `ms` milliseconds before it is answered (0: none).
    void delay(int ms) const { send("POST", "/__fake/delay", Json{{"ms", ms}}); }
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

    FakeProcess process_;
    std::string base_;
    std::map<std::string, std::string> variables_;
};

}  // namespace tovrin::testing
