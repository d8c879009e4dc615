// `tovrin-devtool serve` as a real process on loopback: who may talk to it, the bridge's answers,
// the event stream, the page it serves and the scripted dialogs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/config/content_security_policy.h"
#include "app/config/moddb_configuration.h"
#include "app/config/embedded_files.h"
#include "core/mods/zip_builder.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using Json = nlohmann::json;
using testing::TempDir;

// One `tovrin-devtool serve` with a home of its own, stopped with the object.
class ServedDevtool {
public:
    // Returns only when the process has printed its first line or ended. No step throws: on
    // failure the port stays 0, and the tests ask serving() first and print first_line() and
    // log().
    explicit ServedDevtool(std::vector<std::string> extra_args = {}) {
        std::filesystem::create_directories(root_ / "home");
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child carries these actions out in the order they were added. The pipe must become
        // its standard output before both original descriptors are closed.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        const std::string err_path = (root_ / "stderr").string();
        // Standard error goes to a file because nobody reads it while the server runs; a pipe left
        // unread could fill up and block the process.
        posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> args = {TOVRIN_DEVTOOL, "serve"};
        args.insert(args.end(), extra_args.begin(), extra_args.end());
        const auto home = root_ / "home";
        std::vector<std::string> env = {
            "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
            "XDG_DATA_HOME=" + (home / ".local/share").string(), "PATH=/usr/bin:/bin"};
        std::vector<char*> argv, envp;
        // argv and envp only point into the strings of `args` and `env`, so neither vector may
        // change between here and the spawn. Both arrays have to end with a null pointer.
        for (auto& arg : args) argv.push_back(arg.data());
        for (auto& entry : env) envp.push_back(entry.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        // posix_spawn returns the error number itself, with 0 for success. It takes the path as
        // given and does not search PATH.
        const int spawned =
            posix_spawn(&pid_, TOVRIN_DEVTOOL, &actions, nullptr, argv.data(), envp.data());
        // The parent's write end is closed right after this. While it stayed open, read_line()
        // would never see the end of the output of a child that quit without printing.
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            // The value of the id is unspecified after a failed spawn, so it is set back to the
            // mark for "no process".
            pid_ = -1;
            ::close(out[0]);
            return;
        }
        first_line_ = read_line(out[0]);
        // The read end stays open as long as the object lives; once it was closed, a later write
        // by the server to its standard output would fail.
        out_fd_ = out[0];
        // Group 1 is the port the server settled on and group 2 its token of 32 hexadecimal
        // digits. The whole line has to match, so an error message leaves the port at 0.
        static const std::regex address(
            R"(serving http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{32}))");
        std::smatch match;
        if (std::regex_match(first_line_, match, address)) {
            port_ = std::stoi(match[1]);
            token_ = match[2];
        }
    }

    ~ServedDevtool() {
        // A stored exit code means the child has already been waited for, and its id may belong to
        // another process by now. Otherwise it is asked to end and waited for, so it is gone
        // before root_ is destroyed.
        if (pid_ > 0 && !exit_code_) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_fd_ >= 0) ::close(out_fd_);
    }

    bool serving() const { return port_ > 0; }
    int port() const { return port_; }
    const std::string& token() const { return token_; }
    const std::string& first_line() const { return first_line_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string log() const { return testing::read_file(root_ / "stderr"); }
    const TempDir& root() const { return root_; }

    // The exit code of a server that stopped by itself (it printed no address then).
    int exit_code() {
        // waitpid blocks, so this is for a server that is known to end. The code is stored because
        // a child can be waited for only once; an end by a signal gives -1.
        int status = 0;
        if (!exit_code_ && ::waitpid(pid_, &status, 0) == pid_) {
            exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return exit_code_.value_or(-1);
    }

    // A new client for each use, so requests share no connection and a long-running one does not
    // hold up another.
    httplib::Client client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(120);  // only so that a broken server fails instead of hanging
        return client;
    }
    httplib::Headers with_token(httplib::Headers headers = {}) const {
        // httplib's headers are a multimap, so this adds the token next to whatever is there and
        // does not replace a token the caller passed.
        headers.emplace("X-Tovrin-Token", token_);
        return headers;
    }

    // Calls `command` with the JSON text `args`; the parsed envelope, or null when the answer
    // was no 200.
    Json call(const std::string& command, const std::string& args = "{}") const {
        // `command` goes into the path unchanged, so callers encode it themselves:
        // "plugin%3Aevent%7Cemit" stands for plugin:event|emit.
        auto answer =
            client().Post(("/ipc/" + command).c_str(), with_token(), args, "application/json");
        if (!answer || answer->status != 200) return nullptr;
        // A 200 whose body is no JSON throws here and so fails the test.
        return Json::parse(answer->body);
    }

private:
    // Reads single bytes so that nothing after the newline is taken out of the pipe. The newline
    // is dropped, and the end of the output returns what came so far, perhaps nothing.
    static std::string read_line(int fd) {
        std::string line;
        char c = 0;
        while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

    TempDir root_;
    // Stays -1 without a child. The destructor's test for > 0 matters because kill() with -1
    // signals every process the user may signal.
    pid_t pid_ = -1;
    int out_fd_ = -1;
    std::optional<int> exit_code_;
    std::string first_line_;
    int port_ = 0;
    std::string token_;
};

TEST(DevtoolServe, LetsOnlyItsOwnPageWithTheTokenIn) {
    const ServedDevtool served;
    ASSERT_TRUE(served.serving()) << served.first_line() << served.log();
    const std::string own = served.host();
    const std::string token = served.token();
    // As long as the real token but different from its first character on: a token starting with
    // "a" gives all "b", any other gives all "a". Only the content can be the reason for the
    // refusal.
    const std::string wrong_token(token.size(), token[0] == 'a' ? 'b' : 'a');
    // Some port that is not the server's own, used in the Host header only; nothing connects to
    // it.
    const std::string other_port = "127.0.0.1:" + std::to_string(served.port() == 1 ? 2 : 1);

    // `post` picks the method, `headers` are sent as they stand, and `status` is the expected
    // answer; `what` names the case when it fails.
    struct Case {
        const char* what;
        bool post;
        std::string path;
        httplib::Headers headers;
        int status;
    };
    const std::vector<Case> cases = {
        {"call without token", true, "/ipc/get_environment", {}, 403},
        {"call with a wrong token",
         true,
         "/ipc/get_environment",
         {{"X-Tovrin-Token", wrong_token}},
         403},
        {"call with the token in the header",
         true,
         "/ipc/get_environment",
         {{"X-Tovrin-Token", token}},
         200},
        {"call with the token in the query", true, "/ipc/get_environment?token=" + token, {}, 200},
        {"event stream without token", false, "/events", {}, 403},
        {"drop without token", true, "/__test/drop", {}, 403},
        {"page without token", false, "/", {}, 403},
        {"route of the page without token", false, "/mods", {}, 403},
        {"page with the token", false, "/?token=" + token, {}, 200},
        {"another host name", false, "/?token=" + token, {{"Host", "evil.example"}}, 403},
        {"another host on the same port",
         false,
         "/?token=" + token,
         {{"Host", "evil.example:" + std::to_string(served.port())}},
         403},
        {"another port", false, "/?token=" + token, {{"Host", other_port}}, 403},
        {"localhost",
         false,
         "/?token=" + token,
         {{"Host", "localhost:" + std::to_string(served.port())}},
         200},
        {"call from another origin",
         true,
         "/ipc/get_environment",
         {{"X-Tovrin-Token", token}, {"Origin", "http://evil.example"}},
         403},
        {"call from an opaque origin",
         true,
         "/ipc/get_environment",
         {{"X-Tovrin-Token", token}, {"Origin", "null"}},
         403},
        {"call from the other name of this server",
         true,
         "/ipc/get_environment",
         {{"X-Tovrin-Token", token},
          {"Origin", "http://localhost:" + std::to_string(served.port())}},
         403},
        {"call from its own page",
         true,
         "/ipc/get_environment",
         {{"X-Tovrin-Token", token}, {"Origin", "http://" + own}},
         200},
    };
    for (const Case& c : cases) {
        auto client = served.client();
        // httplib fills in Host only when the headers bring none, so the cases with a Host of
        // their own really send it.
        auto answer = c.post ? client.Post(c.path.c_str(), c.headers, "{}", "application/json")
                             : client.Get(c.path.c_str(), c.headers);
        // The result is empty when no answer came, so this has to stop the test before the status
        // is read.
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->status, c.status) << c.what << ": " << answer->body;
    }
}

// Sends `head` (a request's line and headers) and then `body_bytes` bytes of body on a connection
// of its own; everything the server answered until it closed the connection, or until `wait`
// passed with the connection still open ("(still open)" is then appended).
std::string raw_exchange(int port, const std::string& head, std::size_t body_bytes,
                         std::chrono::seconds wait) {
    // A plain socket is used because the test announces a body it does not send, which an HTTP
    // client would not do. SOCK_CLOEXEC keeps the descriptor out of programs spawned later.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "(no connection)";
    }
    const std::string chunk(64 * 1024, 'x');
    // MSG_NOSIGNAL turns writing to a connection the server has closed into an error; without it
    // SIGPIPE would end the whole test program.
    bool sending =
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size());
    // A failed send only ends the sending. The answer is still read below, as the server may
    // refuse and close in the middle of the body. A body of 16777217 bytes is 256 full chunks and
    // one last byte.
    for (std::size_t sent = 0; sending && sent < body_bytes; sent += chunk.size())
        sending =
            ::send(fd, chunk.data(), std::min(chunk.size(), body_bytes - sent), MSG_NOSIGNAL) > 0;
    std::string answer;
    // One deadline for the whole answer, counted from the end of the sending, so many small pieces
    // cannot stretch the wait. The steady clock does not follow changes of the system time.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        // The time left is tested first, because poll() takes a negative timeout as "wait for
        // ever".
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            answer += "(still open)";
            break;
        }
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // 0 is an orderly close and a negative value an error such as a reset; both count as
        // closed, so no mark is added.
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return answer;
}

// A refused request is answered from its headers and its connection closed: the body it announced
// is never read (four 1 GiB bodies without a token once took 4 GB). A body over the cap is refused
// even with the token.
TEST(DevtoolServe, RefusesFromTheHeadersAndCapsBodies) {
    const ServedDevtool served;
    ASSERT_TRUE(served.serving()) << served.first_line() << served.log();
    // Announces 1 GiB, while raw_exchange() is told to send 0 bytes of it. A server that waited
    // for the body would show up as "(still open)".
    const std::string announced =
        "Content-Type: application/json\r\nContent-Length: 1073741824\r\n";
    // Once without a token and once with a wrong one; both have to be refused at the same early
    // point.
    for (const char* extra : {"", "X-Tovrin-Token: wrong\r\n"}) {
        const std::string answer =
            raw_exchange(served.port(),
                         "POST /ipc/get_environment HTTP/1.1\r\nHost: " + served.host() + "\r\n" +
                             extra + announced + "\r\n",
                         0, std::chrono::seconds(10));
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 403 ")) << answer;
        EXPECT_FALSE(answer.ends_with("(still open)")) << answer;
    }
    // The cap is 16 MiB, 16777216 bytes, and this is one byte more. The token is right this time,
    // so the size alone decides.
    const std::size_t over_cap = 16 * 1024 * 1024 + 1;
    const std::string answer = raw_exchange(
        served.port(),
        "POST /ipc/get_environment HTTP/1.1\r\nHost: " + served.host() +
            "\r\nX-Tovrin-Token: " + served.token() +
            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(over_cap) +
            "\r\n\r\n",
        over_cap, std::chrono::seconds(30));
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 413 ")) << answer;
    EXPECT_EQ(served.call("get_environment")["ok"], true) << "the server still answers";
}

TEST(DevtoolServe, AnswersCallsWithTheEnvelopeOfTheShell) {
    const ServedDevtool served;
    ASSERT_TRUE(served.serving()) << served.first_line() << served.log();

    // The envelope holds "ok" and then either "value" or "error".
    const Json environment = served.call("get_environment");
    ASSERT_TRUE(environment.is_object());
    EXPECT_EQ(environment["ok"], true);
    EXPECT_EQ(environment["value"]["os"], "linux");

    // Names reach the dispatcher exactly as sent, percent-decoded.
    EXPECT_EQ(served.call("nope"), Json::parse(R"({"ok":false,"error":"Command nope not found"})"));
    // %20 is decoded to a blank that stays part of the name, hence the two blanks before "not
    // found".
    EXPECT_EQ(served.call("get_environment%20")["error"], "Command get_environment  not found");
    // The shell's own operations meet the window's access table.
    EXPECT_EQ(served.call("plugin%3Awindow%7Cclose")["error"], "plugin:window|close not allowed");
    EXPECT_EQ(served.call("plugin%3Atray%7Cnew")["error"],
              "plugin:tray|new not available in this shell");

    // A command's own failure is the AppError object.
    const Json failed =
        served.call("set_game_directory", Json{{"path", served.root().path().string()}}.dump());
    EXPECT_EQ(failed["ok"], false);
    ASSERT_TRUE(failed["error"].is_object()) << failed;
    EXPECT_EQ(failed["error"].size(), 1u);
    EXPECT_TRUE(failed["error"]["message"].is_string());

    // Sent through client() because call() returns null for anything but 200 and would hide the
    // status. Arguments that are no JSON get a 400 and no envelope.
    auto not_json = served.client().Post("/ipc/get_environment", served.with_token(), "{oops",
                                         "application/json");
    ASSERT_TRUE(not_json);
    EXPECT_EQ(not_json->status, 400);
}

TEST(DevtoolServe, AnswersTheIconsOfTheListedModsToItsOwnPage) {
    const ServedDevtool served;
    ASSERT_TRUE(served.serving()) << served.first_line() << served.log();
    // The bytes of a PNG as far as the icon protocol looks at them.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of the picture";
    // The constructor made only the empty home, so this mod appears after the server has started;
    // the listing has to look at the disk when it is called.
    const auto mods = served.root() / "home/.config/VintagestoryData/Mods";
    mods::testing::write_zip(mods / "lamps.zip",
                             {{"modinfo.json", R"({"modid":"lamps","name":"Lamps","version":"1.0.0"})"},
                              {"modicon.png", png}});
    const Json listed = served.call("list_mods");
    ASSERT_EQ(listed["ok"], true) << listed;
    ASSERT_EQ(listed["value"]["mods"].size(), 1u) << listed;
    // The key in the address comes from the listing and is not built from the mod's id or path.
    const std::string key = listed["value"]["mods"][0]["iconKey"].get<std::string>();

    // The token travels in the query, since a page's image element cannot send a header of its
    // own.
    auto icon = served.client().Get(("/icon/" + key + "?token=" + served.token()).c_str());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->status, 200);
    EXPECT_EQ(icon->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(icon->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(icon->body, png);

    // The mod's files are the player's: the token is needed, and unknown keys are not found.
    auto without_token = served.client().Get(("/icon/" + key).c_str());
    ASSERT_TRUE(without_token);
    EXPECT_EQ(without_token->status, 403);
    auto unknown = served.client().Get(("/icon/nothing?token=" + served.token()).c_str());
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

TEST(DevtoolServe, StreamsEventsInTheOrderTheyWereSent) {
    const ServedDevtool served;
    ASSERT_TRUE(served.serving()) << served.first_line() << served.log();

    // Set once the stream is known to be open. The events must not be sent earlier, or the reader
    // could miss the first one.
    std::promise<void> opened;
    std::string received;
    std::thread reader([&] {
        auto client = served.client();
        bool open = false;
        client.Get(("/events?token=" + served.token()).c_str(),
                   [&](const char* data, std::size_t size) {
                       // The data may arrive cut at any place, so both searches run over
                       // everything received so far and not over the new piece alone.
                       received.append(data, size);
                       // The flag keeps set_value() to one call; a second would throw.
                       if (!open && received.find(": open\n\n") != std::string::npos) {
                           open = true;
                           opened.set_value();
                       }
                       // Three events after the opening comment, each ending in a blank line.
                       std::size_t blank_lines = 0;
                       for (std::size_t at = received.find("\n\n"); at != std::string::npos;
                            at = received.find("\n\n", at + 2)) {
                           ++blank_lines;
                       }
                       // Returning false ends the request. The opening comment brings the first
                       // blank line and each event one more, so 4 means that all three events are
                       // in.
                       return blank_lines < 4;
                   });
        // When the request ends without ever opening, the promise is still kept, so the main
        // thread goes on and the comparison below fails instead of the test hanging.
        if (!open) opened.set_value();
    });
    opened.get_future().wait();

    EXPECT_EQ(served.call("plugin%3Aevent%7Cemit", R"({"event":"first","payload":{"n":1}})")["ok"],
              true);
    // The drop goes between the two emits through a route of its own, so the expected text also
    // checks the order across different senders.
    auto dropped =
        served.client().Post("/__test/drop", served.with_token(),
                             R"({"paths":["/downloads/a mod.zip"]})", "application/json");
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->status, 204);
    // Sent without a payload, which has to arrive as null and not be left out.
    EXPECT_EQ(served.call("plugin%3Aevent%7Cemit", R"({"event":"second"})")["ok"], true);
    // `received` is shared with the reader and may be read only after this. Should an event never
    // come, the client's read timeout ends the request and with it this wait.
    reader.join();

    EXPECT_EQ(received,
              ": open\n\n"
              "data: {\"event\":\"first\",\"payload\":{\"n\":1}}\n\n"
              "data: {\"event\":\"tovrin://drag-drop\",\"payload\":{\"kind\":\"drop\","
              "\"paths\":[\"/downloads/a mod.zip\"],\"position\":null}}\n\n"
              "data: {\"event\":\"second\",\"payload\":null}\n\n");

    // In turn: no paths, paths as a string, a path that is a number, and a body that is no JSON.
    for (const std::string body : {"{}", R"({"paths":"/a.zip"})", R"({"paths":[1]})", "oops"}) {
        auto refused =
            served.client().Post("/__test/drop", served.with_token(), body, "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << body;
    }
}

TEST(DevtoolServe, ServesThePageWithTheShimUnderTheProductPolicy) {
    const ServedDevtool served;
    ASSERT_TRUE(served.serving()) << served.first_line() << served.log();

    auto page = served.client().Get(("/?token=" + served.token()).c_str());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    // Searching backwards from position 0 tests for a prefix, so an added charset does not matter.
    EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/html", 0), 0u);

    // The shim is the first script and is allowed by its nonce; the page may connect to its own
    // origin; nothing else of the product's policy changes.
    const std::string policy = page->get_header_value("Content-Security-Policy");
    std::smatch nonce;
    ASSERT_TRUE(std::regex_search(policy, nonce, std::regex("'nonce-([0-9a-f]{32})'"))) << policy;
    // The tag is built from the nonce in the header, so finding it in the body proves that the two
    // agree.
    const std::string shim_tag = "<script nonce=\"" + nonce[1].str() + "\">";
    const std::size_t shim = page->body.find(shim_tag);
    ASSERT_NE(shim, std::string::npos);
    EXPECT_LT(shim, page->body.find("<script", page->body.find("</script>", shim)));
    // The shim carries the token, which is how the page's own calls can send it.
    EXPECT_NE(page->body.find(served.token(), shim), std::string::npos);
    std::string expected = app::content_security_policy(app::moddb_file_host_address());
    expected.replace(expected.find("http://ipc.localhost"), 20, "http://ipc.localhost 'self'");
    // Only the front is compared, because the served policy goes on after the product's part with
    // the rule that allows the shim.
    EXPECT_EQ(policy.substr(0, expected.size()), expected);
    EXPECT_NE(policy.find("; script-src 'self' "), std::string::npos) << policy;

    // A second load gets a fresh nonce.
    auto again = served.client().Get(("/?token=" + served.token()).c_str());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body.find(shim_tag), std::string::npos);

    // The page's other files need no token and come with their own types.
    for (const app::EmbeddedFile& file : app::embedded_frontend().files) {
        // HTML is answered only with the token, as the first request of this test does; the loop
        // is about the files that need none.
        if (file.content_type.starts_with("text/html")) continue;
        auto answer = served.client().Get(std::string(file.path).c_str());
        ASSERT_TRUE(answer) << file.path;
        EXPECT_EQ(answer->status, 200) << file.path;
        EXPECT_EQ(answer->get_header_value("Content-Type"), file.content_type) << file.path;
        EXPECT_EQ(answer->body.size(), file.size) << file.path;
        EXPECT_TRUE(answer->get_header_value("Content-Security-Policy").empty());
    }
    auto missing = served.client().Get("/assets/missing.js");
    ASSERT_TRUE(missing);
    // A file that is not there gives 404 without a token, whereas a route of the page gives 403.
    EXPECT_EQ(missing->status, 404);
}

TEST(DevtoolServe, AnswersDialogsFromTheScriptInOrder) {
    TempDir script;
    // The null is an answer like the others, a dialog closed without a choice. It does not end the
    // script.
    const auto answers = script.write("dialogs.json", R"([true, "/chosen/pack.zip", null])");
    const ServedDevtool served({"--dialogs", answers.string()});
    ASSERT_TRUE(served.serving()) << served.first_line() << served.log();

    EXPECT_EQ(served.call("plugin%3Adialog%7Cmessage", R"({"message":"Sure?","question":true})"),
              Json::parse(R"({"ok":true,"value":true})"));
    EXPECT_EQ(served.call("plugin%3Adialog%7Copen", R"({"title":"Pick"})"),
              Json::parse(R"({"ok":true,"value":"/chosen/pack.zip"})"));
    EXPECT_EQ(served.call("plugin%3Adialog%7Csave", "{}"),
              Json::parse(R"({"ok":true,"value":null})"));
    // The three answers are used up, so a fourth dialog has to fail with an error object; it must
    // neither wait nor start again from the top.
    const Json unanswered = served.call("plugin%3Adialog%7Copen", "{}");
    EXPECT_EQ(unanswered["ok"], false);
    EXPECT_TRUE(unanswered["error"]["message"].is_string()) << unanswered;
}

TEST(DevtoolServe, RefusesToStartWithoutUsableArguments) {
    TempDir script;
    // Valid JSON but an object, so the script is refused for its shape and not for its syntax.
    const auto not_a_list = script.write("dialogs.json", R"({"answer":true})");
    // 65536 is one above the highest port, 65535. The last two are an option without its value and
    // an option that does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {"--dialogs", not_a_list.string()},
        {"--dialogs", (script / "missing.json").string()},
        {"--port", "65536"},
        {"--port"},
        {"--verbose"},
    };
    for (const auto& args : cases) {
        // Not const like the others, since exit_code() stores what it learns. The constructor
        // returns as soon as the output ends, and exit_code() then waits for the process itself.
        ServedDevtool served(args);
        EXPECT_FALSE(served.serving()) << args[0];
        EXPECT_EQ(served.exit_code(), 2) << args[0];
    }
}

}  // namespace
}  // namespace tovrin
