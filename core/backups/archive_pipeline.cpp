// The parallel deflate of a backup's data files.

#include "core/backups/archive_pipeline.h"

#include <array>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <tbb/parallel_pipeline.h>
#include <unistd.h>
#include <zlib.h>

#include "core/core_error.h"
#include "core/log/core_log.h"

namespace tovrin::backups {

namespace fs = std::filesystem;

namespace {

constexpr int kDeflateLevel = 1;
constexpr std::size_t kReadSize = 256 * 1024;
constexpr std::string_view kLogTarget = "tovrin_core::backups";

struct Piece {
    std::size_t file = 0;
    bool first = false;
    bool last = false;
    std::string input;
    std::string output;
    std::uint64_t input_size = 0;
    std::uint32_t crc = 0;
    bool deflated = false;
    // A small file is read by the deflating worker (`deferred`); what that found.
    bool deferred = false;
    bool grew = false;                   // longer than one piece by now: written by the writer
    std::optional<std::string> missing;  // could not be opened: why
    std::optional<CoreError> failure;    // could not be read
};

using Batch = std::vector<std::unique_ptr<Piece>>;

// Files up to this size are read by the deflating workers, many to a batch: a backup of tens of
// thousands of small files is then neither read on one thread nor handed over one at a time.
constexpr std::uint64_t kSmallFile = 64 * 1024;
constexpr std::size_t kBatchFiles = 64;

// Opens a file of the walk for reading: links followed (a linked file is backed up as the file
// the game reads), and a file that became something else since the walk (a pipe) is never read.
// The descriptor, or the reason it can't be read.
int open_data_file(const std::string& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = os_io_source(errno).text;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
    ::close(fd);
    reason = "not a regular file";
    return -1;
}

// Reads up to `want` bytes; fewer only at the end of the file.
Result<std::size_t, IoSource> read_up_to(int fd, char* into, std::size_t want) {
    std::size_t filled = 0;
    while (filled < want) {
        const ssize_t got = ::read(fd, into + filled, std::min(kReadSize, want - filled));
        if (got < 0) {
            if (errno == EINTR) continue;
            return Err{os_io_source(errno)};
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

// One raw Deflate stream per thread, reset for every piece.
class Deflater {
public:
    Deflater() {
        ok_ = deflateInit2(&stream_, kDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater() {
        if (ok_) deflateEnd(&stream_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // A non-final piece ends with a sync flush (an empty stored block, no final bit), so the
    // next piece's blocks follow on a byte boundary; the last piece ends the stream. A piece
    // that level 1 can't shrink (a mod zip's bytes, mostly) is written as stored blocks, which
    // is what level 1 ends up emitting for it anyway, without running the match search on it.
    bool deflate_piece(Piece& piece) {
        if (!ok_) return false;
        if (!compressible(piece.input)) {
            store_piece(piece);
            return true;
        }
        if (deflateReset(&stream_) != Z_OK) return false;
        piece.output.resize(deflateBound(&stream_, piece.input.size()) + 16);
        stream_.next_in = reinterpret_cast<Bytef*>(piece.input.data());
        stream_.avail_in = static_cast<uInt>(piece.input.size());
        stream_.next_out = reinterpret_cast<Bytef*>(piece.output.data());
        stream_.avail_out = static_cast<uInt>(piece.output.size());
        const int result = ::deflate(&stream_, piece.last ? Z_FINISH : Z_SYNC_FLUSH);
        const bool done =
            piece.last ? result == Z_STREAM_END : result == Z_OK && stream_.avail_in == 0;
        // Shrinking by erase: a resize here makes g++ 12 warn wrongly about a huge memset.
        piece.output.erase(piece.output.size() -
                           std::min<std::size_t>(stream_.avail_out, piece.output.size()));
        return done;
    }

private:
    // Level 1 on a few samples of the piece: compressible unless every sample stays at
    // least 98 % of its size. Small pieces are simply deflated.
    bool compressible(std::string_view input) {
        if (input.size() < kSampleCount * kSampleSize * 4) return true;
        const std::size_t stride = input.size() / kSampleCount;
        for (std::size_t i = 0; i < kSampleCount; ++i) {
            if (deflateReset(&stream_) != Z_OK) return true;
            stream_.next_in =
                reinterpret_cast<Bytef*>(const_cast<char*>(input.data() + i * stride));
            stream_.avail_in = static_cast<uInt>(kSampleSize);
            stream_.next_out = sample_.data();
            stream_.avail_out = static_cast<uInt>(sample_.size());
            if (::deflate(&stream_, Z_FINISH) != Z_STREAM_END) return true;
            if ((sample_.size() - stream_.avail_out) * 100 < kSampleSize * 98) return true;
        }
        return false;
    }

    // Stored blocks of at most 65,535 bytes; only the last piece's last block is final (an empty
    // last piece gets one empty final block).
    static void store_piece(Piece& piece) {
        const std::string_view input = piece.input;
        piece.output.clear();
        piece.output.reserve(input.size() + (input.size() / kStoredMax + 1) * 5);
        std::size_t at = 0;
        do {
            const std::size_t length = std::min(kStoredMax, input.size() - at);
            const bool final = piece.last && at + length == input.size();
            const char header[5] = {
                static_cast<char>(final ? 1 : 0), static_cast<char>(length & 0xff),
                static_cast<char>(length >> 8), static_cast<char>(~length & 0xff),
                static_cast<char>((~length >> 8) & 0xff)};
            piece.output.append(header, sizeof header);
            piece.output.append(input.substr(at, length));
            at += length;
        } while (at < input.size());
    }

    static constexpr std::size_t kSampleCount = 3;
    static constexpr std::size_t kSampleSize = 4096;
    static constexpr std::size_t kStoredMax = 65535;

    z_stream stream_{};
    bool ok_ = false;
    std::array<Bytef, kSampleSize + 64> sample_{};
};

Deflater& thread_deflater() {
    thread_local Deflater deflater;
    return deflater;
}

void log_left_out(const DataFile& file, const std::string& reason) {
    core_log::line(core_log::Level::Warn, kLogTarget, "Left {} out of the backup: {}",
                   path_text(fs::path(file.path)), reason);
}

// The reading side: hands out the files in walk order, in batches. A batch is either up to
// kBatchFiles small files, left for the workers to read, or one piece of a larger file, read
// here in order.
class PieceSource {
public:
    PieceSource(const std::vector<DataFile>& files, const fs::path& data_dir,
                const std::atomic<bool>* cancel, std::vector<std::string>& left_out)
        : files_(files), data_dir_(data_dir), cancel_(cancel), left_out_(left_out) {}
    ~PieceSource() { close_file(); }

    // The next batch, or none when the files are done or the run must stop (see `failure`).
    std::unique_ptr<Batch> next(const std::atomic<bool>& stop) {
        auto batch = std::make_unique<Batch>();
        std::uint64_t planned = 0;
        while (!stop.load() && !failure) {
            if (fd_ < 0) {
                if (index_ >= files_.size()) break;
                if (cancel_ && cancel_->load()) {
                    failure = io_error_at(data_dir_, "Cancelled.");
                    break;
                }
                if (files_[index_].size <= kSmallFile) {
                    auto piece = std::make_unique<Piece>();
                    piece->file = index_++;
                    piece->first = piece->last = piece->deferred = true;
                    planned += files_[piece->file].size;
                    batch->push_back(std::move(piece));
                    if (batch->size() >= kBatchFiles || planned >= kPieceSize) break;
                    continue;
                }
                if (!batch->empty()) break;
                if (!open_current()) continue;
            }
            if (auto piece = next_piece()) batch->push_back(std::move(piece));
            break;
        }
        if (batch->empty()) return nullptr;
        return batch;
    }

    std::optional<CoreError> failure;

private:
    // One piece of the open file.
    std::unique_ptr<Piece> next_piece() {
        auto piece = std::make_unique<Piece>();
        piece->file = index_;
        piece->first = std::exchange(fresh_, false);
        // Sized to what is left of the file (plus one byte to see its end).
        const std::uint64_t left =
            files_[index_].size > offset_ ? files_[index_].size - offset_ : 0;
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(kPieceSize, std::max<std::uint64_t>(left + 1, 4096)));
        piece->input.resize(want);
        auto filled = read_up_to(fd_, piece->input.data(), want);
        if (!filled) {
            failure = path_io_error(fs::path(files_[index_].path), std::move(filled).error());
            close_file();
            return nullptr;
        }
        piece->last = *filled < want;
        piece->input.resize(*filled);
        offset_ += *filled;
        if (piece->last) {
            close_file();
            ++index_;
            offset_ = 0;
        }
        return piece;
    }

    // Opens the file at `index_`; one that can't be opened is left out and passed over.
    bool open_current() {
        std::string reason;
        fd_ = open_data_file(files_[index_].path, reason);
        if (fd_ >= 0) {
            fresh_ = true;
            offset_ = 0;
            return true;
        }
        log_left_out(files_[index_], reason);
        left_out_.push_back(files_[index_].relative);
        ++index_;
        return false;
    }
    void close_file() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    const std::vector<DataFile>& files_;
    const fs::path& data_dir_;
    const std::atomic<bool>* cancel_;
    std::vector<std::string>& left_out_;
    std::size_t index_ = 0;
    std::uint64_t offset_ = 0;  // bytes of the current file read so far
    int fd_ = -1;
    bool fresh_ = false;
};

// A worker's part of a small file: read it whole (one piece), unless it has grown past a piece.
void read_deferred(const DataFile& file, Piece& piece) {
    std::string reason;
    const int fd = open_data_file(file.path, reason);
    if (fd < 0) {
        piece.missing = std::move(reason);
        return;
    }
    piece.input.resize(static_cast<std::size_t>(std::max<std::uint64_t>(file.size + 1, 4096)));
    std::size_t filled = 0;
    for (;;) {
        auto got = read_up_to(fd, piece.input.data() + filled, piece.input.size() - filled);
        if (!got) {
            piece.failure = path_io_error(fs::path(file.path), std::move(got).error());
            break;
        }
        filled += *got;
        if (filled < piece.input.size()) break;
        if (piece.input.size() > kPieceSize) {
            piece.grew = true;
            break;
        }
        piece.input.resize(std::min(piece.input.size() * 2, kPieceSize + 1));
    }
    ::close(fd);
    piece.input.resize(piece.failure || piece.grew ? 0 : filled);
}

void compress_piece(Piece& piece) {
    piece.input_size = piece.input.size();
    piece.crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(piece.input.data()),
                                         static_cast<uInt>(piece.input.size())));
    piece.deflated = thread_deflater().deflate_piece(piece);
    std::string().swap(piece.input);
}

}  // namespace

Status write_data_entries(ZipWriter& zip, const std::vector<DataFile>& files,
                          const fs::path& archive_path, const fs::path& data_dir,
                          const std::atomic<bool>* cancel, ArchiveProgress& progress,
                          std::vector<std::string>& left_out) {
    PieceSource source(files, data_dir, cancel, left_out);
    std::atomic<bool> stop{false};
    std::optional<CoreError> failure;
    std::uint32_t crc = 0;
    std::uint64_t length = 0;

    const auto fail = [&](CoreError error) {
        failure = std::move(error);
        stop = true;
    };
    const auto fail_writing = [&](std::string text) { fail(io_error_at(archive_path, text)); };
    // One piece into the entry of its file, which it begins or ends.
    const auto append_piece = [&](const DataFile& file, Piece& piece) {
        if (piece.first) {
            if (progress.report) (*progress.report)(progress.done, progress.total, file.relative);
            if (auto begun = zip.begin_file("Data/" + file.relative); !begun)
                return fail_writing(begun.error());
            crc = 0;
            length = 0;
        }
        if (!piece.deflated) return fail_writing("compression failed");
        if (auto appended = zip.append(piece.output); !appended)
            return fail_writing(appended.error());
        crc = piece.first ? piece.crc
                          : static_cast<std::uint32_t>(crc32_combine(
                                crc, piece.crc, static_cast<z_off_t>(piece.input_size)));
        length += piece.input_size;
        if (piece.last) {
            if (auto ended = zip.end_file(crc, length); !ended) return fail_writing(ended.error());
            progress.done += progress_count(file.size);
        }
    };
    // A small file that grew past a piece since the walk: read and written here, in pieces.
    const auto append_grown = [&](const DataFile& file) {
        std::string reason;
        const int fd = open_data_file(file.path, reason);
        if (fd < 0) {
            log_left_out(file, reason);
            left_out.push_back(file.relative);
            return;
        }
        struct CloseFd {
            int fd;
            ~CloseFd() { ::close(fd); }
        } close_fd{fd};
        std::string ahead(kPieceSize, '\0');
        auto got = read_up_to(fd, ahead.data(), ahead.size());
        for (bool first = true; !failure; first = false) {
            if (!got) return fail(path_io_error(fs::path(file.path), std::move(got).error()));
            Piece piece;
            piece.first = first;
            piece.input = std::move(ahead);
            piece.input.resize(*got);
            ahead.assign(kPieceSize, '\0');
            got = *got < kPieceSize ? Result<std::size_t, IoSource>(std::size_t{0})
                                    : read_up_to(fd, ahead.data(), ahead.size());
            piece.last = got && *got == 0;
            compress_piece(piece);
            append_piece(file, piece);
            if (piece.last) return;
        }
    };

    const auto read = [&](tbb::flow_control& control) -> Batch* {
        std::unique_ptr<Batch> batch = source.next(stop);
        if (!batch) control.stop();
        return batch.release();
    };
    const auto compress = [&](Batch* batch) -> Batch* {
        for (auto& piece : *batch) {
            if (piece->deferred) read_deferred(files[piece->file], *piece);
            if (!piece->missing && !piece->failure && !piece->grew) compress_piece(*piece);
        }
        return batch;
    };
    const auto append = [&](Batch* raw) {
        std::unique_ptr<Batch> batch(raw);
        for (auto& piece : *batch) {
            if (failure) return;
            const DataFile& file = files[piece->file];
            if (piece->missing) {
                log_left_out(file, *piece->missing);
                left_out.push_back(file.relative);
            } else if (piece->failure) {
                fail(std::move(*piece->failure));
            } else if (piece->grew) {
                append_grown(file);
            } else {
                append_piece(file, *piece);
            }
        }
    };

    tbb::parallel_pipeline(
        kPiecesInFlight,
        tbb::make_filter<void, Batch*>(tbb::filter_mode::serial_in_order, read) &
            tbb::make_filter<Batch*, Batch*>(tbb::filter_mode::parallel, compress) &
            tbb::make_filter<Batch*, void>(tbb::filter_mode::serial_in_order, append));

    if (failure) return Err{std::move(*failure)};
    if (source.failure) return Err{std::move(*source.failure)};
    return ok_status;
}

Status write_small_entry(ZipWriter& zip, const std::string& name, std::string_view bytes,
                         const fs::path& archive_path) {
    Piece piece;
    piece.last = true;
    piece.input.assign(bytes);
    piece.crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    Deflater deflater;
    if (!deflater.deflate_piece(piece)) return Err{io_error_at(archive_path, "compression failed")};
    if (auto begun = zip.begin_file(name); !begun)
        return Err{io_error_at(archive_path, begun.error())};
    if (auto appended = zip.append(piece.output); !appended)
        return Err{io_error_at(archive_path, appended.error())};
    if (auto ended = zip.end_file(piece.crc, bytes.size()); !ended)
        return Err{io_error_at(archive_path, ended.error())};
    return ok_status;
}

}  // namespace tovrin::backups
