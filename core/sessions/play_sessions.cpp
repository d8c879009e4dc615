#include "core/sessions/play_sessions.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "core/moddb/mod_dates.h"
#include "core/mods/unicode_case.h"
#include "core/text/ascii.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::sessions {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view start_marker = "Received level finalize";
constexpr std::string_view end_marker = "Exiting current game";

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
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind_ec;
        if (it->is_regular_file(kind_ec) && is_client_log(it->path())) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<std::string> read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return valid_utf8(bytes.str());
}

}  // namespace

std::vector<std::int64_t> long_session_starts(std::string_view text) {
    std::vector<std::int64_t> starts;
    // A start waiting for its end; a flag and a value rather than an optional, which g++ 12
    // warns about wrongly.
    bool pending = false;
    std::int64_t began = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const auto end = std::min(text.find('\n', pos), text.size());
        const auto line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.find(start_marker) != std::string_view::npos) {
            if (!pending) {
                if (const auto at = moddb::parse_log_time(line)) {
                    pending = true;
                    began = *at;
                }
            }
        } else if (line.find(end_marker) != std::string_view::npos) {
            const auto at = moddb::parse_log_time(line);
            if (pending && at && *at >= began && *at - began >= long_session_seconds)
                starts.push_back(began);
            pending = false;
        }
    }
    return starts;
}

std::vector<std::int64_t> scan_long_sessions(const fs::path& logs) {
    std::set<std::int64_t> starts;
    auto files = client_logs(logs);
    const auto archived = client_logs(logs / "Archive");
    files.insert(files.end(), archived.begin(), archived.end());
    for (const auto& file : files) {
        const auto text = read_text(file);
        if (!text) continue;
        for (const auto start : long_session_starts(*text)) starts.insert(start);
    }
    return {starts.begin(), starts.end()};
}

std::string usage_key(const ActiveMod& mod, std::string_view game_version) {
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
    const double oldest = state.counted.empty()
                              ? 0.0
                              : *std::min_element(state.counted.begin(), state.counted.end());
    std::uint32_t counted = 0;
    for (const auto start : starts) {
        const auto seconds = static_cast<double>(start);
        if (std::find(state.counted.begin(), state.counted.end(), seconds) != state.counted.end())
            continue;
        if (full && seconds <= oldest) continue;
        state.counted.push_back(seconds);
        if (!count) continue;
        ++counted;
        state.long_sessions = std::min(state.long_sessions + 1, long_sessions_limit);
        for (const auto& mod : mods) ++state.mods[usage_key(mod, game_version)];
    }
    std::sort(state.counted.begin(), state.counted.end());
    if (state.counted.size() > counted_limit)
        state.counted.erase(state.counted.begin(),
                            state.counted.end() - static_cast<std::ptrdiff_t>(counted_limit));
    return counted;
}

}  // namespace tovrin::sessions
