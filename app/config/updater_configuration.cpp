/*
 * Collects the updater's settings from the environment and the build, and turns them into the
 * setup for one command. It also holds the two environment helpers that the other configurations
 * use: process_variable reads a variable, override_of discards an empty one.
 */
#include "app/config/updater_configuration.h"

#include <cstdlib>

#include "app/logging/log.h"
#include "core/http/address_policy.h"

// The release owner's public key is not part of the sources: the build passes it in.
#ifndef TOVRIN_UPDATE_PUBKEY
#define TOVRIN_UPDATE_PUBKEY ""
#endif

namespace tovrin::app {

namespace {

void write_update_log(updater::UpdateLogLevel level, const std::string& text) {
    switch (level) {
        case updater::UpdateLogLevel::Info:
            log::info(updater_target, "{}", text);
            break;
        case updater::UpdateLogLevel::Warn:
            log::warn(updater_target, "{}", text);
            break;
        case updater::UpdateLogLevel::Error:
            log::error(updater_target, "{}", text);
            break;
    }
}

}  // namespace

std::optional<std::string> process_variable(const char* name) {
    const char* value = std::getenv(name);
    // A null pointer must be caught before the string is built. A variable set to nothing still
    // comes back as an empty text here; override_of is what treats it as unset.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> override_of(const EnvironmentLookup& lookup, const char* name) {
    auto value = lookup(name);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

std::string_view built_in_update_key() { return TOVRIN_UPDATE_PUBKEY; }

UpdaterConfiguration updater_configuration_from(const EnvironmentLookup& lookup) {
    UpdaterConfiguration configuration;
    configuration.release_api = override_of(lookup, release_api_variable)
                                    .value_or(std::string(updater::default_release_api));
    configuration.update_key =
        override_of(lookup, update_key_variable).value_or(std::string(built_in_update_key()));
    // Left without a value when there is no override, which stands for the running executable.
    if (auto executable = override_of(lookup, update_executable_variable))
        configuration.executable = std::filesystem::path(*executable);
    return configuration;
}

const UpdaterConfiguration& updater_configuration() {
    static const UpdaterConfiguration configuration = updater_configuration_from(process_variable);
    return configuration;
}

bool allows_loopback_http(std::string_view release_api) {
    return !http::check_address(release_api, true) && http::check_address(release_api, false);
}

updater::UpdaterSetup updater_setup(const UpdaterConfiguration& configuration,
                                    std::string manager_version) {
    updater::UpdaterSetup setup;
    setup.manager_version = std::move(manager_version);
    setup.release_api = configuration.release_api;
    setup.executable = configuration.executable;
    setup.update_key = configuration.update_key;
    // Derived from the address in use, so the permission for plain http can't be switched on
    // separately from a loopback release address.
    setup.allow_loopback_http = allows_loopback_http(configuration.release_api);
    setup.log = write_update_log;
    return setup;
}

}  // namespace tovrin::app
