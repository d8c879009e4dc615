// The retry schedule of rename_with_retry with its effects supplied by the caller, so that the
// attempts, pauses and the folder sync can be driven by fakes. Stateless; any thread.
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
    // Makes a folder's entries durable (fsync of the folder); an empty error_code means success.
    std::function<std::error_code(const std::filesystem::path& folder)> sync_folder;
};

// The effects rename_with_retry uses: the system's replacing rename, a real sleep and fsync.
RenameRetryEffects system_rename_effects();

// rename_with_retry with the given effects.
Status rename_with_retry(const std::filesystem::path& from, const std::filesystem::path& to,
                         const RenameRetryEffects& effects);

}  // namespace tovrin
