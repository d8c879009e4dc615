// The play-session scan: finds the game's play sessions in its client logs, and folds the long
// ones into the UsageState kept in the settings. Pure over the files it reads and the values it
// is given; no state, no locks, any thread. Unreadable folders, files and lines are skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sessions/usage_state.h"

namespace tovrin::sessions {

// A session of at least this many seconds is a long one.
inline constexpr std::int64_t long_session_seconds = 1800;
inline constexpr std::size_t counted_limit = 100;
inline constexpr std::uint32_t long_sessions_limit = 5;

// Finds the long sessions of one log fed in parts of any size, holding only the start of the
// current line (enough for its time stamp) and a few bytes of its tail, so memory stays flat
// whatever the log's size and line lengths. Markers count anywhere in a line.
class SessionScanner {
public:
    void feed(std::string_view bytes);
    // Ends the last line; call once after the last part.
    void finish();
    // The starts of the long sessions found, in the order found.
    const std::vector<std::int64_t>& starts() const { return starts_; }

private:
    static constexpr std::size_t head_limit = 4096;

    void take_part(std::string_view part);
    void end_line();

    std::string head_;  // the first bytes of the current line
    std::string tail_;  // its last bytes, where a marker may begin
    bool has_start_ = false;
    bool has_end_ = false;
    // A start waiting for its end; a flag and a value rather than an optional, which g++ 12
    // warns about wrongly.
    bool pending_ = false;
    std::int64_t began_ = 0;
    std::vector<std::int64_t> starts_;
};

// The starts of the long sessions of one log's text, in the order found.
std::vector<std::int64_t> long_session_starts(std::string_view text);

// The starts of the long sessions of every client log in `logs` and its "Archive" folder, each
// start once, ascending. Each log is read as a stream.
std::vector<std::int64_t> scan_long_sessions(const std::filesystem::path& logs);

// One mod version that was active: trimmed id and version.
struct ActiveMod {
    std::string mod_id;
    std::string version;
};

// "modid|version|game version": the id trimmed and lower-cased, the two versions trimmed.
std::string usage_key(const ActiveMod& mod, std::string_view game_version);

// Folds `starts` (ascending) into `state`: a start already in `counted`, or not later than its
// oldest while it is full, was seen before; every other is remembered and, when `count` is set,
// raises long_sessions (to at most 5) and each mod's key. `counted` ends sorted, newest 100.
// Returns the number of sessions counted.
std::uint32_t apply_long_sessions(UsageState& state, const std::vector<std::int64_t>& starts,
                                  bool count, const std::vector<ActiveMod>& mods,
                                  std::string_view game_version);

}  // namespace tovrin::sessions
