/*
 * Builds the callbacks that turn done and total counts into percentages and emit them as events.
 * Each callback shares ownership of the application handle, so it may outlive the code that made
 * it. The two that skip small steps keep their last sent percentage on the heap, where copies of
 * the callback share it.
 */
#include "app/bridge/progress_reporters.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "app/bridge/events.h"

namespace tovrin::app {

namespace {

// A full point below 0, so a first call at 0 % passes the one-point check: 0 - (-1) = 1.
constexpr double never_sent = -1.0;

// The total must not be 0; callers test that first. Converting before multiplying keeps a large
// count from overflowing 64 bits.
double percentage(std::uint64_t done, std::uint64_t total) {
    return static_cast<double>(done) * 100.0 / static_cast<double>(total);
}

struct LaunchReporterState {
    std::shared_ptr<const AppHandle> app;
    LaunchStepSnapshot step;
    std::mutex mutex;
    double last_sent = never_sent;  // under `mutex`
};

}  // namespace

LabelledProgress report_restore_progress(std::shared_ptr<const AppHandle> app) {
    return [app = std::move(app)](std::uint64_t done, std::uint64_t total, std::string_view label) {
        const double percent = total == 0 ? 0.0 : percentage(done, total);
        (void)emit_backup_progress(*app, BackupProgress{percent, std::string(label)});
    };
}

LabelledProgress report_backup_progress(std::shared_ptr<const AppHandle> app) {
    auto last_sent = std::make_shared<double>(never_sent);
    return [app = std::move(app), last_sent](std::uint64_t done, std::uint64_t total,
                                             std::string_view label) {
        const double percent = total == 0 ? 0.0 : percentage(done, total);
        // With a total of 200, done 1 sends 0.5, done 2 is skipped (a rise of 0.5) and done 3
        // sends 1.5.
        if (done != total && percent - *last_sent < 1.0) return;
        *last_sent = percent;
        (void)emit_backup_progress(*app, BackupProgress{percent, std::string(label)});
    };
}

CopyProgress report_launch_progress(std::shared_ptr<const AppHandle> app, LaunchStepSnapshot step) {
    // A mutex can't be copied but a std::function must be, so the state is held by pointer.
    auto state = std::make_shared<LaunchReporterState>();
    state->app = std::move(app);
    state->step = std::move(step);
    return [state](std::uint64_t done, std::uint64_t total) {
        const double percent = total == 0 ? 100.0 : percentage(done, total);
        std::lock_guard lock(state->mutex);
        // Going from 99.5 to 100 is sent although it rises by only half a point.
        if (percent < 100.0 && percent - state->last_sent < 1.0) return;
        state->last_sent = percent;
        LaunchProgress progress;
        progress.stage = LaunchStage::Running;
        progress.step_kind = state->step.step_kind;
        progress.step = std::max<std::uint32_t>(state->step.step, 1);
        // Keeps the step within the total: step 0 of 0 is sent as 1 of 1.
        progress.total = std::max(state->step.total, progress.step);
        progress.label = state->step.label;
        progress.world = state->step.world;
        progress.percent = std::min(percent, 100.0);
        progress.can_cancel = true;
        (void)emit_launch_progress(*state->app, progress);
    };
}

}  // namespace tovrin::app
