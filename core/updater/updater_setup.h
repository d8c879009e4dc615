// UpdaterSetup: what the release check and the install need from the rest of the manager, and the
// HTTP client they share.
//
// The application fills it per call: the running version, the release interface's address (a
// setting), the executable to replace, the update key, and where the log lines go. Plain values;
// the log sink is called on the calling thread and must not block for long.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/http/http_client.h"
#include "core/result.h"

namespace tovrin::updater {

enum class UpdateLogLevel { Info, Warn, Error };
using UpdateLog = std::function<void(UpdateLogLevel level, const std::string& text)>;

// The release interface the manager's repository is read from when the setting is not changed.
inline constexpr std::string_view default_release_api = "https://api.github.com";

struct UpdaterSetup {
    // The manager's own version as text, e.g. "3.0.2".
    std::string manager_version;
    // The release interface's base address; a trailing "/" is ignored.
    std::string release_api{default_release_api};
    // The executable an install replaces; none means the running executable, asked of the system.
    std::optional<std::filesystem::path> executable;
    // The update key: Base64 of a minisign public-key file.
    std::string update_key;
    // Plain http is refused except to a loopback host when this is set (tests' fake feed).
    bool allow_loopback_http = false;
    // Receives the check's and the install's log lines; may be empty.
    UpdateLog log;
};

// `updater_http_client`: user agent "Tovrin/{version}", 30 seconds for each whole request, the
// redirect and address rules of the HTTP layer. The failure is the client's description alone.
Result<http::HttpClient, std::string> updater_http_client(const UpdaterSetup& setup);

}  // namespace tovrin::updater
