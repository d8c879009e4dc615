// The progress callbacks the application hands to the long file operations of the core
// (writing a data backup, restoring one, copying a world before a launch). Each turns a count of
// work done out of a total into a percentage, done × 100 / total in 64-bit floats, and sends it
// as an event; they differ in how often they send:
//   - report_restore_progress: "backup-progress" on every call (0 % when the total is 0);
//   - report_backup_progress: "backup-progress" for the first call, for every rise of at least
//     one percentage point since the last one sent, and whenever done equals total (0 % when
//     the total is 0);
//   - report_launch_progress: "launch-progress" for the world-copy step of a launch, for the
//     first call, every rise of at least one point and every call at 100 % or more (100 % when
//     the total is 0), the percent sent capped at 100.
// None of them fails; an error of the emit is ignored. The last sent percentage starts at -1 for
// every new callback and is shared by its copies.
//
// Threads: each callback is called from the one thread that runs its operation. The launch
// callback also holds a mutex across its check, its update and the emit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/bridge/command_context.h"
#include "app/bridge/events_payloads.h"

namespace tovrin::app {

using LabelledProgress =
    std::function<void(std::uint64_t done, std::uint64_t total, std::string_view label)>;
using CopyProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// The launch step during which the world is copied, as it stood when the copy began.
struct LaunchStepSnapshot {
    std::string label;
    std::optional<std::string> world;
    std::uint32_t step = 0;
    std::uint32_t total = 0;
    LaunchStep step_kind = LaunchStep::WorldBackup;
};

LabelledProgress report_restore_progress(std::shared_ptr<const AppHandle> app);
LabelledProgress report_backup_progress(std::shared_ptr<const AppHandle> app);
CopyProgress report_launch_progress(std::shared_ptr<const AppHandle> app, LaunchStepSnapshot step);

}  // namespace tovrin::app
