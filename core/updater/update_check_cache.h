// `update_check_cache`: the last successful answer of the release check, fresh for one hour.
//
// One process-wide instance (update_check_cache()); tests build their own with a clock they move.
// Its mutex is held only to copy an answer in or out, never during network work. An entry older
// than the hour stays in place but is ignored; only a new store replaces it. Never written to disk.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

#include "core/updater/release_records.h"

namespace tovrin::updater {

class UpdateCheckCache {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // How long an answer is reused: while the whole seconds since it was stored are below this.
    static constexpr std::chrono::seconds freshness{3600};

    explicit UpdateCheckCache(Clock clock = [] { return std::chrono::steady_clock::now(); });

    // A copy of the stored answer while it is fresh.
    std::optional<UpdateAnswer> fresh_answer() const;

    // Replaces whatever is held by `answer`, stored now.
    void store(UpdateAnswer answer);

private:
    struct Entry {
        std::chrono::steady_clock::time_point stored_at;
        UpdateAnswer answer;
    };

    Clock clock_;
    mutable std::mutex mutex_;
    std::optional<Entry> entry_;
};

// The process-wide cache of the release check.
UpdateCheckCache& update_check_cache();

}  // namespace tovrin::updater
