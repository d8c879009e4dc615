/*
 * Streams the body of one GET into a file through FileSink, the BodySink that run_transfer feeds.
 * During the transfer, begin opens the file once the status is known to be good, and accept writes
 * each piece. Afterwards http_download calls finish on success, or discard when the transfer or
 * the closing fails; fd_ and created_ carry the state between these calls.
 */
#include "core/http/http_download.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "core/core_error.h"
#include "core/http/address_policy.h"
#include "core/http/transfer.h"

namespace tovrin::http {

namespace {

class FileSink final : public BodySink {
public:
    FileSink(std::string_view address, const std::filesystem::path& file,
             const DownloadControl& control)
        : address_(address), file_(file), control_(control) {}

    ~FileSink() override {
        if (fd_ >= 0) ::close(fd_);
    }

    std::optional<HttpError> begin(long status, std::optional<std::uint64_t> length) override {
        // Checked before the open, so a 404 leaves an existing file at this path untouched.
        if (status < 200 || status > 299) return status_error(status, shown_address(address_));
        total_ = length;
        fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) return file_error(errno);
        // Set only after a successful open, so discard cannot remove a file that this sink failed
        // to open.
        created_ = true;
        return std::nullopt;
    }

    std::optional<HttpError> accept(std::string_view piece) override {
        // write may take fewer bytes than asked: of a 100-byte piece it may take 60, and the next
        // round then offers the last 40.
        while (!piece.empty()) {
            const ssize_t written = ::write(fd_, piece.data(), piece.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                return file_error(errno);
            }
            piece.remove_prefix(static_cast<std::size_t>(written));
            received_ += static_cast<std::uint64_t>(written);
        }
        start_writeback();
        if (control_.progress) control_.progress(received_, total_);
        return std::nullopt;
    }

    // Closes the file; an error when the data may not all have reached it.
    std::optional<HttpError> finish() {
        if (fd_ < 0) return std::nullopt;
        // fd_ is cleared before the close because Linux frees the number even when close reports
        // an error, and a second close could hit a descriptor another thread has since opened.
        // created_ stays set, so discard can still remove the file.
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) return file_error(errno);
        return std::nullopt;
    }

    // Closes and removes the partial file, if one was created.
    void discard() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
        if (!created_) return;
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }

    std::uint64_t received() const { return received_; }

private:
    static constexpr std::uint64_t writeback_step = 8ULL << 20;

    // Starts the writing out of what arrived since the last start, once a step has gathered; a
    // hint only (its failure changes nothing: the keeper's flush still writes everything).
    void start_writeback() {
        // With 16 KiB pieces, the 512th brings the gap to 8,388,608 bytes and starts that range;
        // the count then restarts from there.
        if (received_ - written_back_ < writeback_step) return;
        (void)::sync_file_range(fd_, static_cast<off_t>(written_back_),
                                static_cast<off_t>(received_ - written_back_),
                                SYNC_FILE_RANGE_WRITE);
        written_back_ = received_;
    }

    HttpError file_error(int error_number) const {
        // The message is formatted before this text is moved from, since braced initialisers are
        // evaluated left to right.
        std::string system_text = os_io_source(error_number).text;
        return HttpError{HttpErrorKind::File,
                         fmt::format("could not write {}: {}", path_text(file_), system_text), 0,
                         std::move(system_text)};
    }

    std::string_view address_;
    const std::filesystem::path& file_;
    const DownloadControl& control_;
    int fd_ = -1;
    bool created_ = false;
    std::optional<std::uint64_t> total_;
    std::uint64_t received_ = 0;
    std::uint64_t written_back_ = 0;
};

}  // namespace

Result<DownloadResult, HttpError> http_download(std::string_view address,
                                                const std::filesystem::path& file,
                                                const RequestOptions& options,
                                                const DownloadControl& control) {
    FileSink sink(address, file, control);
    auto reply = run_transfer(address, options, sink, control.cancel);
    if (!reply) {
        sink.discard();
        return Err{std::move(reply).error()};
    }
    // close can report a write failure that write itself did not, so success is declared only
    // after it.
    if (auto e = sink.finish()) {
        sink.discard();
        return Err{std::move(*e)};
    }
    return DownloadResult{reply->status, std::move(reply->headers), sink.received()};
}

}  // namespace tovrin::http
