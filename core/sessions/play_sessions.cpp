/*
 * Reads client logs in chunks, pairs each level start with the exit that follows it, and adds the
 * sessions that lasted long enough to the usage memory. The scanner cuts the chunks into lines,
 * notes the markers while a line passes through, and decides what the line means only when it
 * ends. Its state spans lines, so each log gets its own scanner, fed in order and finished once.
 * Folding the starts into the memory is a separate step, which recognises sessions seen in earlier
 * scans by their start time.
 */
#include "core/sessions/play_sessions.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

#include "core/moddb/mod_dates.h"
#include "core/mods/unicode_case.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::sessions {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view start_marker = "Received level finalize";
constexpr std::string_view end_marker = "Exiting current game";
// A marker that straddles two parts of a line starts within this many bytes of the first's end.
constexpr std::size_t marker_overlap = std::max(start_marker.size(), end_marker.size()) - 1;

// Letter case is ignored, so "Client-Main.LOG" passes as well as "client-main-2.txt".
bool is_client_log(const fs::path& path) {
    const auto name = ascii_lowercase(path.filename().string());
    const bool suffix = name.ends_with(".log") || name.ends_with(".txt");
    return name.starts_with("client-main") && suffix;
}

// The client logs directly in `folder`, in name order so that a scan reads them the same way
// every time; a folder that can't be listed gives none.
std::vector<fs::path> client_logs(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    // The error code keeps a failing folder from throwing; a failure partway ends the loop and
    // keeps the logs found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind_ec;
        if (it->is_regular_file(kind_ec) && is_client_log(it->path())) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

void SessionScanner::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto newline = bytes.find('\n');
        take_part(bytes.substr(0, newline));
        // No newline yet: the line stays open and the next call continues it.
        if (newline == std::string_view::npos) return;
        end_line();
        bytes.remove_prefix(newline + 1);
    }
}

void SessionScanner::finish() {
    end_line();
    // A session whose exit was never logged is dropped, as its length is unknown.
    pending_ = false;
}

void SessionScanner::take_part(std::string_view part) {
    // Past the limit the head stops growing, so a huge line costs no more memory.
    if (head_.size() < head_limit)
        head_.append(part.substr(0, std::min(part.size(), head_limit - head_.size())));
    // A marker may straddle the end of the last part and the start of this one.
    std::string seam = tail_;
    // The longer marker has 23 bytes, so the overlap is 22: at most 22 bytes of a split marker lie
    // on either side of the seam. Markers wholly inside the part are found by searching the part
    // itself.
    seam.append(part.substr(0, marker_overlap));
    for (const std::string_view text : {std::string_view(seam), part}) {
        has_start_ = has_start_ || text.find(start_marker) != std::string_view::npos;
        has_end_ = has_end_ || text.find(end_marker) != std::string_view::npos;
    }
    if (part.size() >= marker_overlap) {
        tail_.assign(part.substr(part.size() - marker_overlap));
    } else {
        // A short part extends the tail instead of replacing it, so a marker is found even when
        // the log arrives byte by byte.
        tail_.append(part);
        if (tail_.size() > marker_overlap) tail_.erase(0, tail_.size() - marker_overlap);
    }
}

void SessionScanner::end_line() {
    // A line holding both markers counts as a start.
    if (has_start_) {
        // A second start before any exit is ignored and the first one's time stands. A start
        // without a readable time opens nothing.
        if (!pending_) {
            if (const auto at = moddb::parse_log_time(head_)) {
                pending_ = true;
                began_ = *at;
            }
        }
    } else if (has_end_) {
        const auto at = moddb::parse_log_time(head_);
        // A start at 1000 needs an exit at 2800 or later. An exit stamped before its start, as
        // after a clock change, yields no session.
        if (pending_ && at && *at >= began_ && *at - began_ >= long_session_seconds)
            starts_.push_back(began_);
        // Even an exit with an unreadable time closes the session, so the start can't pair with a
        // later exit.
        pending_ = false;
    }
    head_.clear();
    tail_.clear();
    has_start_ = has_end_ = false;
}

std::vector<std::int64_t> long_session_starts(std::string_view text) {
    SessionScanner scanner;
    scanner.feed(text);
    scanner.finish();
    return scanner.starts();
}

std::vector<std::int64_t> scan_long_sessions(const fs::path& logs) {
    // The set merges a session found in both a live log and an archived one, and gives the
    // ascending order.
    std::set<std::int64_t> starts;
    auto files = client_logs(logs);
    const auto archived = client_logs(logs / "Archive");
    files.insert(files.end(), archived.begin(), archived.end());
    std::string chunk(64 * 1024, '\0');
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        SessionScanner scanner;
        // The last read comes up short and fails the stream, but its bytes are still fed: 70000
        // bytes arrive as 65536 and then 4464.
        while (in) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            scanner.feed(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
        }
        // After a read error the whole log is left out, including sessions already found in it.
        if (in.bad()) continue;
        scanner.finish();
        for (const auto start : scanner.starts()) starts.insert(start);
    }
    return {starts.begin(), starts.end()};
}

std::string usage_key(const ActiveMod& mod, std::string_view game_version) {
    // usage_prompt splits this key at its first two bars, so the layouts must change together.
    return mods::lower_case_full(trim_white_space(mod.mod_id)) + "|" +
           std::string(trim_white_space(mod.version)) + "|" +
           std::string(trim_white_space(game_version));
}

std::uint32_t apply_long_sessions(UsageState& state, const std::vector<std::int64_t>& starts,
                                  bool count, const std::vector<ActiveMod>& mods,
                                  std::string_view game_version) {
    // Only the newest starts are remembered: while the memory is full, a start not later than
    // its oldest was trimmed out of it after being seen, and must not count again.
    const bool full = state.counted.size() >= counted_limit;
    // The minimum is searched for because a list read from the settings file may be unsorted. The
    // 0.0 is not used, as an empty list is not full.
    const double oldest = state.counted.empty()
                              ? 0.0
                              : *std::min_element(state.counted.begin(), state.counted.end());
    std::uint32_t counted = 0;
    for (const auto start : starts) {
        const auto seconds = static_cast<double>(start);
        if (std::find(state.counted.begin(), state.counted.end(), seconds) != state.counted.end())
            continue;
        if (full && seconds <= oldest) continue;
        // Remembered even when counting is off, so turning it on later does not count old
        // sessions.
        state.counted.push_back(seconds);
        if (!count) continue;
        ++counted;
        // The prompt counter stops at its limit, while the returned number and the counts per mod
        // keep rising.
        state.long_sessions = std::min(state.long_sessions + 1, long_sessions_limit);
        for (const auto& mod : mods) ++state.mods[usage_key(mod, game_version)];
    }
    std::sort(state.counted.begin(), state.counted.end());
    // The list is sorted, so the surplus at the front is the oldest: of 103 starts the first 3 go.
    if (state.counted.size() > counted_limit)
        state.counted.erase(state.counted.begin(),
                            state.counted.end() - static_cast<std::ptrdiff_t>(counted_limit));
    return counted;
}

}  // namespace tovrin::sessions
