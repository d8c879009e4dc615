// The folders the game printed into its newest client log.

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/mods/search_paths.h"
#include "core/mods/unicode_case.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::mods {

namespace {

namespace fs = std::filesystem;

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Whether a listed line names a folder: it holds a separator or starts with a drive letter.
bool looks_like_path(std::string_view text) {
    if (text.find_first_of("/\\") != std::string_view::npos) return true;
    return text.size() >= 2 && text[1] == ':' &&
           ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'));
}

// Picks the folder list out of the log, line by line, until the list has ended.
class LogModPaths {
public:
    // Takes one line (without its line feed); false once the list has ended. A line `cut` at
    // the length cap is looked at for the header, but no folder is that long: it ends a list.
    bool take_line(std::string_view raw, bool cut_short) {
        if (cut_short && collecting_) return false;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::string line = valid_utf8(raw);
        std::string_view cut = line;
        // The game's lines start with a time stamp and a bracketed tag.
        if (const std::size_t bracket = cut.find(']'); bracket != std::string_view::npos)
            cut.remove_prefix(bracket + 1);
        // Trimming the end too changes neither the header test nor a listed line.
        cut = trim_white_space(cut);
        if (!collecting_) {
            collecting_ = contains_header(cut);
            return true;
        }
        return collect(cut);
    }

    std::vector<fs::path> paths;

private:
    static bool contains_header(std::string_view line) {
        // ASCII folding is enough: no other character lower-cases onto a letter of the phrase.
        std::string lowered(line);
        for (char& c : lowered) c = ascii_lower(c);
        return lowered.find(kLogHeaderPhrase) != std::string::npos;
    }

    bool collect(std::string_view line) {
        if (line.empty()) return false;
        if (ends_with(line, kNotFoundMarker)) {
            line.remove_suffix(kNotFoundMarker.size());
            line = trim_white_space(line);
            if (line.empty()) return false;
        }
        if (!looks_like_path(line)) return false;
        paths.emplace_back(std::string(line));
        return true;
    }

    bool collecting_ = false;
};

// The longest line looked at: a folder the game lists is far shorter, and a file without line
// feeds must not be held whole in memory. The rest of a longer line is skipped.
constexpr std::size_t kMaxLogLineBytes = 64 * 1024;

// Collects one line at a time from the bytes read, each byte looked at once.
class LineSplitter {
public:
    explicit LineSplitter(LogModPaths& scan) : scan_(scan) {}

    // Feeds the complete lines of `bytes`; false once the scan is done.
    bool take(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t lf = bytes.find('\n');
            keep(bytes.substr(0, lf));
            if (lf == std::string_view::npos) return true;
            bytes.remove_prefix(lf + 1);
            if (!scan_.take_line(line_, cut_short_)) return false;
            line_.clear();
            cut_short_ = false;
        }
        return true;
    }

    // Feeds the last line, the one without a line feed.
    void finish() { scan_.take_line(line_, cut_short_); }

private:
    void keep(std::string_view part) {
        const std::size_t room = kMaxLogLineBytes - line_.size();
        if (part.size() > room) cut_short_ = true;
        line_.append(part.substr(0, room));
    }

    LogModPaths& scan_;
    std::string line_;
    bool cut_short_ = false;
};

// Feeds the file's lines to `scan` until it is done, in one pass. False when the file cannot be
// read.
bool read_log_lines(const fs::path& file, LogModPaths& scan) {
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    LineSplitter lines(scan);
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) {
            lines.finish();
            break;
        }
        if (!lines.take(std::string_view(buffer, static_cast<std::size_t>(got)))) break;
    }
    ::close(fd);
    return ok;
}

}  // namespace

std::optional<LogFileCandidate> is_log_file(const fs::path& entry) {
    const std::string name = lower_case_full(valid_utf8(entry.filename().native()));
    if (name.size() < 4) return std::nullopt;
    if (!ends_with(name, ".txt") && !ends_with(name, ".log")) return std::nullopt;
    LogFileCandidate candidate;
    candidate.path = entry;
    candidate.modified = FileTime{std::numeric_limits<std::int64_t>::min(), 0};
    struct stat info {};
    if (::lstat(entry.c_str(), &info) == 0)
        candidate.modified = FileTime{info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    candidate.preferred = name.starts_with("client-main");
    return candidate;
}

std::vector<fs::path> read_game_log_mod_paths(const fs::path& data_folder) {
    std::error_code error;
    fs::directory_iterator listing(data_folder / "Logs", error);
    if (error) return {};
    std::vector<LogFileCandidate> candidates;
    while (auto entry = next_dir_entry_path(listing)) {
        if (auto candidate = is_log_file(*entry)) candidates.push_back(std::move(*candidate));
    }
    if (candidates.empty()) return {};
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (a.preferred != b.preferred) return a.preferred;
        return a.modified > b.modified;
    });

    LogModPaths scan;
    if (!read_log_lines(candidates.front().path, scan)) return {};
    return std::move(scan.paths);
}

}  // namespace tovrin::mods
