#include "core/moddb/release_download.h"

#include <algorithm>

namespace tovrin::moddb {

std::optional<double> PercentSteps::next(std::uint64_t received,
                                         std::optional<std::uint64_t> total) {
    if (!total || *total == 0) return std::nullopt;
    const double percent = std::min(
        100.0, static_cast<double>(received) / static_cast<double>(*total) * 100.0);
    // The rise is compared with a hair of slack: bytes / length × 100 is not exact, and a rise
    // of 1.9999999999999996 must not hold back a step that a player sees as 2.
    constexpr double step = 2.0 - 1e-9;
    if (percent == 100.0 ? last_ == 100.0 : percent - last_ < step) return std::nullopt;
    last_ = percent;
    return percent;
}

Result<std::uint64_t, ModDbError> download_release_file(const ModDbClient& client,
                                                        std::string_view address,
                                                        const std::filesystem::path& file,
                                                        const std::atomic<bool>* cancel,
                                                        const PercentCallback& on_percent) {
    PercentSteps steps;
    http::DownloadControl control;
    control.cancel = cancel;
    control.progress = [&](std::uint64_t received, std::optional<std::uint64_t> total) {
        if (auto percent = steps.next(received, total); percent && on_percent) on_percent(*percent);
    };
    auto downloaded = client.http().download(address, file, control);
    if (!downloaded) {
        const auto& error = downloaded.error();
        switch (error.kind) {
            case http::HttpErrorKind::Cancelled:
                return Err{ModDbError{ModDbErrorKind::Cancelled, {}, {}}};
            case http::HttpErrorKind::File:
                // The message names the file already; the system's words follow it.
                return Err{ModDbError{ModDbErrorKind::Save, error.system_text, file}};
            default:
                return Err{ModDbError::network(error.text)};
        }
    }
    return downloaded->bytes;
}

}  // namespace tovrin::moddb
