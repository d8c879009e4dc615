// Helpers the fuzz targets share: taking typed pieces from the fuzzer's bytes, and a file in
// memory that the readers that want a path can open. One fuzzer process, one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

namespace tovrin::fuzz {

// A broken rule aborts, which libFuzzer reports as a finding.
inline void require(bool condition) {
    if (!condition) std::abort();
}

// Takes pieces from the front of the input; once it runs out, every piece is empty or zero.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return rest_.empty(); }

    std::uint8_t byte() {
        if (rest_.empty()) return 0;
        const auto value = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return value;
    }

    std::uint16_t u16() { return static_cast<std::uint16_t>(byte() | (byte() << 8)); }

    std::string_view bytes(std::size_t count) {
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    std::string_view rest() {
        const std::string_view taken = rest_;
        rest_ = {};
        return taken;
    }

private:
    std::string_view rest_;
};

// A regular file that lives in memory, rewritten for each input and opened by its path.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("tovrin-fuzz", MFD_CLOEXEC)) { require(fd_ >= 0); }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // The file's path holding exactly `bytes`.
    std::filesystem::path holding(std::string_view bytes) {
        require(::ftruncate(fd_, 0) == 0);
        for (std::size_t written = 0; written < bytes.size();) {
            const ssize_t n = ::pwrite(fd_, bytes.data() + written, bytes.size() - written,
                                       static_cast<off_t>(written));
            require(n > 0);
            written += static_cast<std::size_t>(n);
        }
        return "/proc/self/fd/" + std::to_string(fd_);
    }

private:
    int fd_;
};

}  // namespace tovrin::fuzz
