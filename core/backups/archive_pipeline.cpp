// The parallel deflate of a backup's data files.

#include "core/backups/archive_pipeline.h"

#include <array>
#include <memory>
#include <optional>

#include <fcntl.h>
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
};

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

// The reading side: hands out the files' pieces in walk order.
class PieceSource {
public:
    PieceSource(const std::vector<DataFile>& files, const fs::path& data_dir,
                const std::atomic<bool>* cancel)
        : files_(files), data_dir_(data_dir), cancel_(cancel) {}
    ~PieceSource() { close_file(); }

    // The next piece, or none when the files are done or the run must stop (see `failure`).
    std::unique_ptr<Piece> next(const std::atomic<bool>& stop) {
        if (stop.load()) return nullptr;
        if (fd_ < 0 && !open_next()) return nullptr;
        auto piece = std::make_unique<Piece>();
        piece->file = index_;
        piece->first = std::exchange(fresh_, false);
        // A small file's piece is sized to the file (plus one byte to see its end), so thousands
        // of small files don't each hold a whole piece while they wait to be deflated.
        const std::uint64_t left =
            files_[index_].size > offset_ ? files_[index_].size - offset_ : 0;
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(kPieceSize, std::max<std::uint64_t>(left + 1, 4096)));
        piece->input.resize(want);
        std::size_t filled = 0;
        while (filled < want) {
            const ssize_t got =
                ::read(fd_, piece->input.data() + filled, std::min(kReadSize, want - filled));
            if (got < 0) {
                if (errno == EINTR) continue;
                failure = path_io_error(fs::path(files_[index_].path), os_io_source(errno));
                close_file();
                return nullptr;
            }
            if (got == 0) {
                piece->last = true;
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        piece->input.resize(filled);
        offset_ += filled;
        if (piece->last) {
            close_file();
            ++index_;
            offset_ = 0;
        }
        return piece;
    }

    std::optional<CoreError> failure;

private:
    bool open_next() {
        for (; index_ < files_.size(); ++index_) {
            if (cancel_ && cancel_->load()) {
                failure = io_error_at(data_dir_, "Cancelled.");
                return false;
            }
            const std::string& path = files_[index_].path;
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd_ >= 0) {
                fresh_ = true;
                offset_ = 0;
                return true;
            }
            core_log::line(core_log::Level::Warn, kLogTarget, "Left {} out of the backup: {}",
                           path_text(fs::path(path)), os_io_source(errno).text);
        }
        return false;
    }
    void close_file() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    const std::vector<DataFile>& files_;
    const fs::path& data_dir_;
    const std::atomic<bool>* cancel_;
    std::size_t index_ = 0;
    std::uint64_t offset_ = 0;  // bytes of the current file read so far
    int fd_ = -1;
    bool fresh_ = false;
};

}  // namespace

Status write_data_entries(ZipWriter& zip, const std::vector<DataFile>& files,
                          const fs::path& archive_path, const fs::path& data_dir,
                          const std::atomic<bool>* cancel, ArchiveProgress& progress) {
    PieceSource source(files, data_dir, cancel);
    std::atomic<bool> stop{false};
    std::optional<CoreError> write_failure;
    std::uint32_t crc = 0;
    std::uint64_t length = 0;

    const auto read = [&](tbb::flow_control& control) -> Piece* {
        std::unique_ptr<Piece> piece = source.next(stop);
        if (!piece) control.stop();
        return piece.release();
    };
    const auto compress = [](Piece* piece) -> Piece* {
        piece->input_size = piece->input.size();
        piece->crc =
            static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(piece->input.data()),
                                             static_cast<uInt>(piece->input.size())));
        piece->deflated = thread_deflater().deflate_piece(*piece);
        std::string().swap(piece->input);
        return piece;
    };
    const auto append = [&](Piece* raw) {
        std::unique_ptr<Piece> piece(raw);
        if (write_failure) return;
        const DataFile& file = files[piece->file];
        const auto fail = [&](std::string text) {
            write_failure = io_error_at(archive_path, std::move(text));
            stop = true;
        };
        if (piece->first) {
            if (progress.report) (*progress.report)(progress.done, progress.total, file.relative);
            if (auto begun = zip.begin_file("Data/" + file.relative); !begun)
                return fail(begun.error());
            crc = 0;
            length = 0;
        }
        if (!piece->deflated) return fail("compression failed");
        if (auto appended = zip.append(piece->output); !appended) return fail(appended.error());
        crc = static_cast<std::uint32_t>(
            crc32_combine(crc, piece->crc, static_cast<z_off_t>(piece->input_size)));
        length += piece->input_size;
        if (piece->last) {
            if (auto ended = zip.end_file(crc, length); !ended) return fail(ended.error());
            progress.done += progress_count(file.size);
        }
    };

    tbb::parallel_pipeline(
        kPiecesInFlight,
        tbb::make_filter<void, Piece*>(tbb::filter_mode::serial_in_order, read) &
            tbb::make_filter<Piece*, Piece*>(tbb::filter_mode::parallel, compress) &
            tbb::make_filter<Piece*, void>(tbb::filter_mode::serial_in_order, append));

    if (write_failure) return Err{std::move(*write_failure)};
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
