#include "core/http/http_download.h"

#include <atomic>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "tests/core/http/loopback_server.h"

namespace tovrin::http {
namespace {

using tovrin::testing::LoopbackServer;
using tovrin::testing::read_file;
using tovrin::testing::TempDir;

RequestOptions loopback_options() {
    RequestOptions options;
    options.user_agent = "Tovrin/3.0.2";
    options.allow_loopback_http = true;
    return options;
}

// A server whose /pieces streams `count` pieces of 64 KiB, without a Content-Length, and whose
// /file answers with a known length.
class DownloadFeed : public ::testing::Test {
protected:
    void SetUp() override {
        feed_.server().Get("/pieces", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= piece_.size() * pieces_) {
                                                     sink.done();
                                                 } else {
                                                     sink.write(piece_.data(), piece_.size());
                                                 }
                                                 return true;
                                             });
        });
        feed_.server().Get("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300000, 'f'), "application/octet-stream");
        });
        feed_.start();
    }

    // The handlers read piece_ and pieces_ on the server's threads: declared first, they are
    // destroyed after the server has stopped.
    std::string piece_ = std::string(64 * 1024, 'p');
    std::atomic<std::size_t> pieces_ = 4;
    TempDir dir_;
    LoopbackServer feed_;
};

TEST_F(DownloadFeed, StreamsToTheFileAndReportsProgress) {
    std::vector<std::uint64_t> received;
    std::optional<std::uint64_t> last_total;
    DownloadControl control;
    control.progress = [&](std::uint64_t bytes, std::optional<std::uint64_t> total) {
        received.push_back(bytes);
        last_total = total;
    };
    const auto target = dir_ / "file.bin";
    const auto done = http_download(feed_.url("/file"), target, loopback_options(), control);
    ASSERT_TRUE(done.ok()) << done.error().text;
    EXPECT_EQ(done->status, 200);
    EXPECT_EQ(done->bytes, 300000u);
    EXPECT_EQ(read_file(target), std::string(300000, 'f'));
    ASSERT_FALSE(received.empty());
    EXPECT_TRUE(std::is_sorted(received.begin(), received.end()));
    EXPECT_EQ(received.back(), 300000u);
    EXPECT_EQ(last_total, std::optional<std::uint64_t>(300000));

    const auto streamed =
        http_download(feed_.url("/pieces"), dir_ / "pieces.bin", loopback_options());
    ASSERT_TRUE(streamed.ok()) << streamed.error().text;
    EXPECT_EQ(read_file(dir_ / "pieces.bin").size(), piece_.size() * pieces_);
}

TEST_F(DownloadFeed, CancelStopsTheDownloadAndRemovesThePartialFile) {
    pieces_ = 100000;  // far more than is ever sent once cancelled
    std::atomic<bool> cancel{false};
    DownloadControl control;
    control.cancel = &cancel;
    control.progress = [&](std::uint64_t, std::optional<std::uint64_t>) { cancel = true; };
    const auto target = dir_ / "cancelled.bin";
    const auto done = http_download(feed_.url("/pieces"), target, loopback_options(), control);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().kind, HttpErrorKind::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(DownloadFeed, UnsuccessfulStatusWritesNothing) {
    const auto target = dir_ / "missing.bin";
    const auto done = http_download(feed_.url("/nothing-here"), target, loopback_options());
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().kind, HttpErrorKind::Status);
    EXPECT_EQ(done.error().status, 404);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(DownloadFeed, UnwritableTargetIsAFileError) {
    const auto done =
        http_download(feed_.url("/file"), dir_ / "no-such-folder" / "f.bin", loopback_options());
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().kind, HttpErrorKind::File);
    EXPECT_NE(done.error().text.find("no-such-folder"), std::string::npos) << done.error().text;
}

}  // namespace
}  // namespace tovrin::http
