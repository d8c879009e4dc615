/*
 * Downloads from a local server into a temporary folder and checks the file, the progress reports
 * and the error kinds. DownloadFeed offers one reply of known length and one streamed in pieces,
 * whose size a test can change through pieces_. Cancelling, time-outs, error statuses and an
 * unwritable target each have a test, and the first three also check that no file is left behind.
 * The time-out test runs its own server, since its handlers must pause between bytes.
 */
#include "core/http/http_download.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "tests/core/http/loopback_server.h"

namespace tovrin::http {
namespace {

using tovrin::testing::LoopbackServer;
using tovrin::testing::read_file;
using tovrin::testing::TempDir;

// The test server speaks plain http, which is refused unless allow_loopback_http is set.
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
                                                 // offset is the number of bytes sent so far. With 4
                                                 // pieces of 65536 bytes the reply ends at offset
                                                 // 262144, after the fourth piece.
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
    // Atomic because a test changes it on its own thread while the handlers read it on the
    // server's.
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
    // Each report carries the running sum, not the size of the latest piece, so the values may
    // never fall and the last one equals the whole size.
    EXPECT_TRUE(std::is_sorted(received.begin(), received.end()));
    EXPECT_EQ(received.back(), 300000u);
    // /file sends its length, so the total is known; the value is optional for replies that do
    // not.
    EXPECT_EQ(last_total, std::optional<std::uint64_t>(300000));

    const auto streamed =
        http_download(feed_.url("/pieces"), dir_ / "pieces.bin", loopback_options());
    ASSERT_TRUE(streamed.ok()) << streamed.error().text;
    EXPECT_EQ(read_file(dir_ / "pieces.bin").size(), piece_.size() * pieces_);
}

TEST_F(DownloadFeed, CancelStopsTheDownloadAndRemovesThePartialFile) {
    // 100000 pieces would be about 6.5 GB, so the test only ends quickly if the cancel takes
    // effect.
    pieces_ = 100000;  // far more than is ever sent once cancelled
    std::atomic<bool> cancel{false};
    DownloadControl control;
    control.cancel = &cancel;
    // The flag is set from the first progress report, which means that data has already arrived
    // and the cancel hits a transfer under way.
    control.progress = [&](std::uint64_t, std::optional<std::uint64_t>) { cancel = true; };
    const auto target = dir_ / "cancelled.bin";
    const auto done = http_download(feed_.url("/pieces"), target, loopback_options(), control);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().kind, HttpErrorKind::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(target));
}

// The read time-out counts the time since the last data, not an average rate: one byte every
// 1.2 s (under 1 byte per second) with a 2 s time-out finishes; a reply that stops sending after
// its first byte fails about 2 s later.
TEST(DownloadReadTimeout, ADripWithShortGapsFinishesAndAStallFails) {
    std::mutex mutex;
    std::condition_variable released_cv;
    bool released = false;
    // Sleeps for up to limit but wakes early once released is set. The predicate also covers a
    // release that came before the wait began and wake-ups without a notify.
    auto wait = [&](std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        released_cv.wait_for(lock, limit, [&] { return released; });
    };
    // Four bytes of `byte`, the first at once and each further one after `gap`.
    auto one_byte_every = [&](const char* byte, std::chrono::milliseconds gap) {
        return [&wait, byte, gap](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(
                4, "application/octet-stream",
                [&wait, byte, gap](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    // The first byte goes out at once, so the time-out is tested in the middle of
                    // the body and not while waiting for the reply to start.
                    if (offset > 0) wait(gap);
                    sink.write(byte, 1);
                    return true;
                });
        };
    };
    LoopbackServer feed;
    // Three gaps of 1.2 s make 3.6 s in all, more than the 2 s time-out. The download passes only
    // if each byte starts the count again.
    feed.server().Get("/drip", one_byte_every("d", std::chrono::milliseconds(1200)));
    // The 20 s gap is well past the time-out, and it is also the longest a handler waits if it is
    // not released.
    feed.server().Get("/stall", one_byte_every("s", std::chrono::seconds(20)));
    feed.start();
    TempDir dir;
    // These options serve both downloads, so the different outcomes come from the gaps alone.
    auto options = loopback_options();
    options.read_timeout = std::chrono::milliseconds(2000);

    const auto dripped = http_download(feed.url("/drip"), dir / "drip.bin", options);
    ASSERT_TRUE(dripped.ok()) << dripped.error().text;
    EXPECT_EQ(read_file(dir / "drip.bin"), "dddd");

    const auto stalled = http_download(feed.url("/stall"), dir / "stall.bin", options);
    {
        // The stalled handler is let go before the checks, so a failing assertion cannot leave it
        // waiting out its gap. The flag changes under the mutex so that a handler about to wait
        // does not miss it.
        std::lock_guard lock(mutex);
        released = true;
    }
    released_cv.notify_all();
    ASSERT_FALSE(stalled.ok());
    EXPECT_EQ(stalled.error().kind, HttpErrorKind::Timeout);
    EXPECT_NE(stalled.error().text.find("nothing arrived for 2 seconds"), std::string::npos)
        << stalled.error().text;
    EXPECT_FALSE(std::filesystem::exists(dir / "stall.bin"));
}

TEST_F(DownloadFeed, UnsuccessfulStatusWritesNothing) {
    const auto target = dir_ / "missing.bin";
    // No handler is registered for this path, so the server answers 404.
    const auto done = http_download(feed_.url("/nothing-here"), target, loopback_options());
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().kind, HttpErrorKind::Status);
    EXPECT_EQ(done.error().status, 404);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(DownloadFeed, UnwritableTargetIsAFileError) {
    // The request itself would succeed; only the missing parent folder keeps the file from being
    // opened, which must be told apart from a network error.
    const auto done =
        http_download(feed_.url("/file"), dir_ / "no-such-folder" / "f.bin", loopback_options());
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().kind, HttpErrorKind::File);
    EXPECT_NE(done.error().text.find("no-such-folder"), std::string::npos) << done.error().text;
}

}  // namespace
}  // namespace tovrin::http
