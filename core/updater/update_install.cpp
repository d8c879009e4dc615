#include "core/updater/update_install.h"

#include <atomic>
#include <chrono>
#include <system_error>

#include <fmt/format.h>

#include "core/core_error.h"
#include "core/http/address_policy.h"
#include "core/updater/executable_replace.h"
#include "core/updater/update_platform.h"
#include "core/updater/update_signature.h"

namespace tovrin::updater {

namespace {

std::atomic<bool> install_running{false};

// Holds the process's one install slot for the life of the object.
class InstallSlot {
public:
    InstallSlot() : held_(!install_running.exchange(true)) {}
    ~InstallSlot() {
        if (held_) install_running.store(false);
    }
    InstallSlot(const InstallSlot&) = delete;
    InstallSlot& operator=(const InstallSlot&) = delete;
    bool held() const { return held_; }

private:
    bool held_;
};

Result<std::string, std::string> download(const PlatformEntry& entry, const UpdaterSetup& setup) {
    auto client = updater_http_client(setup);
    if (!client) return Err{std::move(client).error()};
    auto options = client->options();
    options.total_timeout = std::chrono::seconds(600);
    options.max_body_bytes = max_update_bytes;
    auto reply = client->get(entry.url, options);
    if (!reply) return Err{fmt::format("Download failed: {}", reply.error().text)};
    if (reply->is_error_status())
        return Err{
            fmt::format("Download failed: {}",
                        http::status_error(reply->status, http::shown_address(entry.url)).text)};
    return std::move(reply->body);
}

Result<Ok, std::string> install_bytes(const std::string& bytes,
                                      const std::filesystem::path& executable) {
    const auto staged = write_staged_update(executable, bytes);
    if (!staged.error.empty())
        return Err{fmt::format("Could not write {}: {}", path_text(staged.path), staged.error)};
    const auto replaced = replace_executable(staged.path, executable);
    std::error_code ignored;
    std::filesystem::remove(staged.path, ignored);
    if (!replaced)
        return Err{
            fmt::format("Could not replace {}: {}", path_text(executable), replaced.error())};
    return ok_status;
}

}  // namespace

Result<Ok, std::string> download_and_install(const AvailableUpdate& update,
                                             const UpdaterSetup& setup) {
    const InstallSlot slot;
    if (!slot.held()) return Err{std::string("An update is already being installed.")};

    const auto entry = update.manifest ? platform_entry(*update.manifest) : std::nullopt;
    if (!entry) return Err{no_download_text()};
    auto bytes = download(*entry, setup);
    if (!bytes) return Err{std::move(bytes).error()};
    if (auto verified = verify_update_signature(*bytes, entry->signature, setup.update_key);
        !verified)
        return Err{std::move(verified).error()};

    auto executable = setup.executable
                          ? Result<std::filesystem::path, std::string>(*setup.executable)
                          : running_executable_path();
    if (!executable) return Err{std::move(executable).error()};
    return install_bytes(*bytes, *executable);
}

}  // namespace tovrin::updater
