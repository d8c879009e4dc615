// http_download: one GET whose body is streamed into a file, with progress and cancellation.
//
// The file is created or truncated when the reply's headers arrive with a success status (2xx);
// any other status fails with a Status error and writes nothing. Whenever the download fails after
// the file was opened (cancel, time-out, broken exchange, write error), the partial file is
// removed. The written bytes are sent on their way to the disk every few MiB without waiting (a
// download is kept, and its keeper's flush then waits only for the last piece). The progress
// callback and the cancel flag are used on the calling thread during the
// call; the flag may be raised from any thread. Blocking; no shared state.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/http/http_error.h"
#include "core/http/request_options.h"
#include "core/result.h"

namespace tovrin::http {

struct DownloadControl {
    // Called after each piece written: bytes so far and the declared total, if the reply gave one.
    std::function<void(std::uint64_t received, std::optional<std::uint64_t> total)> progress;
    // When set and raised, the download stops with a Cancelled error.
    const std::atomic<bool>* cancel = nullptr;
};

struct DownloadResult {
    long status = 0;
    std::vector<HttpHeader> headers;
    std::uint64_t bytes = 0;
};

// The options' max_body_bytes does not apply: the body goes to disk, not to memory.
Result<DownloadResult, HttpError> http_download(std::string_view address,
                                                const std::filesystem::path& file,
                                                const RequestOptions& options,
                                                const DownloadControl& control = {});

}  // namespace tovrin::http
