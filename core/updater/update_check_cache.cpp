#include "core/updater/update_check_cache.h"

namespace tovrin::updater {

UpdateCheckCache::UpdateCheckCache(Clock clock) : clock_(std::move(clock)) {}

std::optional<UpdateAnswer> UpdateCheckCache::fresh_answer() const {
    const auto now = clock_();
    std::lock_guard lock(mutex_);
    if (!entry_) return std::nullopt;
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - entry_->stored_at);
    if (elapsed >= freshness) return std::nullopt;
    return entry_->answer;
}

void UpdateCheckCache::store(UpdateAnswer answer) {
    Entry entry{clock_(), std::move(answer)};
    std::lock_guard lock(mutex_);
    entry_ = std::move(entry);
}

UpdateCheckCache& update_check_cache() {
    static UpdateCheckCache cache;
    return cache;
}

}  // namespace tovrin::updater
