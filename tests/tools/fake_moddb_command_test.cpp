// `tovrin-devtool fake-moddb` as a process: the generated catalogue, records matched ignoring
// case, one stdout line per request, and a clean exit on SIGTERM.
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

#include "support/temp_dir.h"

namespace tovrin {
namespace {

class FakeModDbProcess {
public:
    explicit FakeModDbProcess(const std::string& root) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(out[1], STDOUT_FILENO);
            ::execl(TOVRIN_DEVTOOL, TOVRIN_DEVTOOL, "fake-moddb", "--root", root.c_str(),
                    "--port", "0", "--generate", "3", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        output_ = ::fdopen(out[0], "r");
    }
    ~FakeModDbProcess() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ != nullptr) std::fclose(output_);
    }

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
        reaped_ = true;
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
    const std::string first = fake.line();
    ASSERT_EQ(first.rfind("listening on http://127.0.0.1:", 0), 0u) << first;
    httplib::Client client(first.substr(13));

    const auto mods = client.Get("/api/mods?orderby=downloads&orderdirection=desc");
    ASSERT_TRUE(mods);
    EXPECT_EQ(mods->status, 200);
    const auto catalogue = nlohmann::json::parse(mods->body);
    ASSERT_EQ(catalogue["mods"].size(), 3u);
    EXPECT_EQ(fake.line(), "/api/mods?orderby=downloads&orderdirection=desc 200 in-flight=1");

    std::string id = catalogue["mods"][0]["modidstrs"][0];
    for (auto& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto record = client.Get(("/api/mod/" + id).c_str());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->status, 200);
    EXPECT_EQ(nlohmann::json::parse(record->body)["mod"]["modid"], catalogue["mods"][0]["modid"]);
    fake.line();

    // As the real Mod DB answers an unknown mod: HTTP 200 with its own status 404.
    const auto unknown = client.Get("/api/mod/none");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 200);
    EXPECT_EQ(nlohmann::json::parse(unknown->body)["statuscode"], "404");
    EXPECT_EQ(fake.line(), "/api/mod/none 200 in-flight=1");

    EXPECT_EQ(fake.stop(), 0);
}

}  // namespace
}  // namespace tovrin
