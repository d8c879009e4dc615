// `tovrin-devtool fake-moddb` as a process: the generated catalogue, answered whole from the first
// request, records matched ignoring case, one stdout line per request, and a clean exit on
// SIGTERM; and the fake's answers to the query forms of the real Mod DB.
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "core/http/loopback_server.h"
#include "support/temp_dir.h"
#include "tools/devtool/fakes/fake_moddb.h"

namespace tovrin {
namespace {

// Owns a devtool child and the read end of its standard output. Lines come out in the order the
// child printed them, so a test must take each one before it can see the next. The destructor ends
// the child if stop() was not called.
class FakeModDbProcess {
public:
    // With port 0 the test learns the address from the first line of output; a fixed port lets it
    // connect before reading anything.
    explicit FakeModDbProcess(const std::string& root, int port = 0, int generate = 3) {
        const std::string port_text = std::to_string(port);
        const std::string generate_text = std::to_string(generate);
        int out[2];
        // The flag closes both original pipe ends at exec, while the copy dup2 puts on standard
        // output stays open, as dup2 does not carry the flag over.
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        // The child asks for SIGTERM on its parent's death, so a crashed test leaves no server
        // running. If exec fails it exits with 127.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(out[1], STDOUT_FILENO);
            ::execl(TOVRIN_DEVTOOL, TOVRIN_DEVTOOL, "fake-moddb", "--root", root.c_str(),
                    "--port", port_text.c_str(), "--generate", generate_text.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent has closed its write end by now, so reading reaches the end of the stream
        // once the child is gone instead of waiting for ever.
        output_ = ::fdopen(out[0], "r");
    }
    ~FakeModDbProcess() {
        // `pid_` is -1 when no child was started, and kill(-1) would signal every process this
        // user may signal.
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ != nullptr) std::fclose(output_);
    }

    // Blocks until a whole line has arrived and returns it without the newline. At the end of the
    // stream it returns what was read so far, possibly nothing.
    std::string line() {
        std::string text;
        for (int c = std::fgetc(output_); c != EOF && c != '\n'; c = std::fgetc(output_))
            text.push_back(static_cast<char>(c));
        return text;
    }

    // The exit status after SIGTERM.
    int stop() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // A reaped pid may be given to another process, so the destructor must not signal it
        // again.
        reaped_ = true;
        // Death by the signal itself gives -1; 0 means the child handled SIGTERM and exited
        // normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::FILE* output_ = nullptr;
};

TEST(DevtoolFakeModDb, ServesAGeneratedCatalogueAndLogsEachRequest) {
    testing::TempDir root;
    FakeModDbProcess fake(root.path().string());
    // Also serves as the wait for the server, since the line gives the address to connect to.
    const std::string first = fake.line();
    ASSERT_EQ(first.rfind("listening on http://127.0.0.1:", 0), 0u) << first;
    // Skips the 13 characters of "listening on " and leaves the http address with its port.
    httplib::Client client(first.substr(13));

    const auto mods = client.Get("/api/mods?orderby=downloads&orderdirection=desc");
    ASSERT_TRUE(mods);
    EXPECT_EQ(mods->status, 200);
    const auto catalogue = nlohmann::json::parse(mods->body);
    ASSERT_EQ(catalogue["mods"].size(), 3u);
    EXPECT_EQ(fake.line(), "/api/mods?orderby=downloads&orderdirection=desc 200 in-flight=1");

    std::string id = catalogue["mods"][0]["modidstrs"][0];
    // Upper-cased so that the lookup has to ignore case. The cast to unsigned char is needed
    // because toupper is undefined for negative values.
    for (auto& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto record = client.Get(("/api/mod/" + id).c_str());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->status, 200);
    EXPECT_EQ(nlohmann::json::parse(record->body)["mod"]["modid"], catalogue["mods"][0]["modid"]);
    // Discards the log line of the record request, so the next line read belongs to the unknown
    // mod.
    fake.line();

    // As the real Mod DB answers an unknown mod: HTTP 200 with its own status 404.
    const auto unknown = client.Get("/api/mod/none");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 200);
    EXPECT_EQ(nlohmann::json::parse(unknown->body)["statuscode"], "404");
    EXPECT_EQ(fake.line(), "/api/mod/none 200 in-flight=1");

    EXPECT_EQ(fake.stop(), 0);
}

TEST(DevtoolFakeModDb, ARequestDuringGenerationGetsTheWholeCatalogue) {
    testing::TempDir root;
    // The port is chosen up front because the client must connect before the "listening" line is
    // read.
    const int port = testing::closed_loopback_port();
    FakeModDbProcess fake(root.path().string(), port, 3000);
    httplib::Client client("127.0.0.1", port);
    // In seconds; the reply may be held back until all 3000 mods are generated.
    client.set_read_timeout(120);
    // Asked as soon as the port takes connections, long before the catalogue is written.
    auto mods = client.Get("/api/mods");
    // Retries while the connection is refused, sleeping 1 ms each time: at least 100 seconds in
    // total before giving up.
    for (int tries = 0; tries < 100000 && !mods; ++tries) {
        ::usleep(1000);
        mods = client.Get("/api/mods");
    }
    ASSERT_TRUE(mods) << "the fake never took a connection";
    EXPECT_EQ(mods->status, 200);
    // Exceptions are off, so a body cut short gives a discarded value and fails the is_object
    // check with its first 200 characters shown.
    const auto catalogue = nlohmann::json::parse(mods->body, nullptr, false);
    ASSERT_TRUE(catalogue.is_object()) << mods->body.substr(0, 200);
    EXPECT_EQ(catalogue["mods"].size(), 3000u);
    EXPECT_EQ(fake.line().rfind("listening on http://127.0.0.1:", 0), 0u);
}

TEST(FakeModDb, AnswersEveryQueryFormOfTheRealModDb) {
    testing::TempDir root;
    fakes::FakeModDb fake(root.path());
    ASSERT_TRUE(fake.start());
    fakes::generate_catalogue(root.path(), 8, fake.base());
    // A record filed under another name than the mod id strings of its releases.
    fake.write("api/mod/filed-elsewhere.json",
               R"({"statuscode":"200","mod":{"modid":77,"name":"Alias",
                   "releases":[{"modidstr":"AliasMod","modversion":"1.0.0"},
                               {"modidstr":"aliasmod-legacy","modversion":"0.9.0"}]}})");
    httplib::Client client(fake.base());
    // Without a reply this returns null JSON and records a failure, so the test carries on to its
    // later checks.
    auto json_of = [&](const std::string& target) {
        const auto reply = client.Get(target);
        EXPECT_TRUE(reply && reply->status == 200) << target;
        return reply ? nlohmann::json::parse(reply->body, nullptr, false) : nlohmann::json();
    };

    const auto all = json_of("/api/mods");
    ASSERT_EQ(all["mods"].size(), 8u);
    const auto versions = json_of("/api/gameversions")["gameversions"];
    ASSERT_FALSE(versions.empty());
    for (const auto& version : versions) {
        const std::string name = version["name"];
        const auto tagged = json_of("/api/mods?gameversions[]=" +
                                    std::to_string(version["tagid"].get<long long>()));
        ASSERT_TRUE(tagged.contains("mods")) << name;
        // Every fourth generated mod's release carries no game version.
        const std::size_t expected = name == "1.21.0" || name == "1.20.12" ? 6u : 0u;
        // Of the 8 generated mods, two carry no version, which leaves 6 for each of the two named
        // versions and none for the rest.
        EXPECT_EQ(tagged["mods"].size(), expected) << name;
    }

    const auto& first = all["mods"][0];
    EXPECT_EQ(json_of("/api/mod/" + std::to_string(first["modid"].get<int>()))["mod"]["modid"],
              first["modid"]);
    EXPECT_EQ(json_of("/api/mod/" + first["modidstrs"][0].get<std::string>())["mod"]["modid"],
              first["modid"]);
    // Looks up one record by number, by a release's id and by another release's id in different
    // case; none of them is the name the file is stored under.
    for (const char* id : {"77", "AliasMod", "ALIASMOD-legacy"})
        EXPECT_EQ(json_of(std::string("/api/mod/") + id)["mod"]["modid"], 77) << id;
    EXPECT_EQ(json_of("/api/mod/78")["statuscode"], "404");
}

}  // namespace
}  // namespace tovrin
