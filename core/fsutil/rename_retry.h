// The retry schedule of rename_with_retry with its two effects supplied by the caller, so that the
// attempts and pauses can be driven by a fake renamer and clock. Stateless; any thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <system_error>

#include "core/result.h"

namespace tovrin {

struct RenameRetryEffects {
    // One rename attempt; an empty error_code means success.
    std::function<std::error_code(const std::filesystem::path& from,
                                  const std::filesystem::path& to)>
        rename;
    // Blocks the calling thread for the given time.
    std::function<void(std::chrono::milliseconds)> pause;
};

// The effects rename_with_retry uses: the system's replacing rename and a real sleep.
RenameRetryEffects system_rename_effects();

// rename_with_retry with the given effects.
Status rename_with_retry(const std::filesystem::path& from, const std::filesystem::path& to,
                         const RenameRetryEffects& effects);

}  // namespace tovrin
