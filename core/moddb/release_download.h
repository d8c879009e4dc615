// Streaming one release file from the Mod DB to disk: the body goes to the file piece by piece
// (never whole in memory) with the client's HTTP options and redirect rule, progress is reported
// in whole steps of at least two percent (and at 100), and a raised cancel flag stops the
// transfer after the piece in flight. Whenever the download fails after the file was created,
// the partial file is removed.
//
// Blocking; any thread. The progress callback runs on the calling thread during the call.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/moddb/client.h"
#include "core/moddb/moddb_error.h"
#include "core/result.h"

namespace tovrin::moddb {

// Decides which percentages are worth an event: one when the percent reaches 100 or rose by at
// least 2 since the last one sent. Without a known, non-zero length nothing is sent.
class PercentSteps {
public:
    std::optional<double> next(std::uint64_t received, std::optional<std::uint64_t> total);

private:
    double last_ = 0.0;
};

using PercentCallback = std::function<void(double percent)>;

// The bytes written. Failures: Cancelled when `cancel` was raised; Save (with `file`) when the
// file cannot be written; Network for a transport failure or a status from 400 to 599.
Result<std::uint64_t, ModDbError> download_release_file(const ModDbClient& client,
                                                        std::string_view address,
                                                        const std::filesystem::path& file,
                                                        const std::atomic<bool>* cancel,
                                                        const PercentCallback& on_percent);

}  // namespace tovrin::moddb
