// Where the self-update looks, what it trusts and what it replaces, as the running manager uses
// them; and the updater setup built from that for one command call.
//
// Each value is a constant of the executable that an environment variable overrides, for tests
// and developers; the process reads the variables once, the first time the updater asks, and an
// empty variable counts as unset:
//   TOVRIN_RELEASE_API        the release interface's base address; default
//                             "https://api.github.com". Plain http is accepted only when the
//                             address names a loopback host (a local fake feed), and then also
//                             for the manifest and the download; any other address must be https.
//   TOVRIN_UPDATE_KEY         the update key, the Base64 text of a minisign public-key file;
//                             default the key the build was configured with (the build setting
//                             TOVRIN_UPDATE_PUBKEY, the same text the application configuration
//                             carries). A build configured without one verifies no download.
//   TOVRIN_UPDATE_EXECUTABLE  the executable an install replaces; default the running one.
//
// Plain values and pure functions, apart from updater_configuration() (the process's values,
// read once under the guarantee of a function-local static). The setup's log sink writes the
// check's and the install's lines under the target `tovrin_app::updater`. Any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/updater/updater_setup.h"

namespace tovrin::app {

inline constexpr std::string_view updater_target = "tovrin_app::updater";

inline constexpr const char* release_api_variable = "TOVRIN_RELEASE_API";
inline constexpr const char* update_key_variable = "TOVRIN_UPDATE_KEY";
inline constexpr const char* update_executable_variable = "TOVRIN_UPDATE_EXECUTABLE";

struct UpdaterConfiguration {
    std::string release_api;
    std::string update_key;
    std::optional<std::filesystem::path> executable;  // none: the running executable
};

// The update key this build was configured with; empty when it was configured without one.
std::string_view built_in_update_key();

// The value of an environment variable; nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment as an EnvironmentLookup.
std::optional<std::string> process_variable(const char* name);

// The variable's value when `lookup` gives a non-empty one.
std::optional<std::string> override_of(const EnvironmentLookup& lookup, const char* name);

// The defaults above, each replaced by its variable when `lookup` gives a non-empty value.
UpdaterConfiguration updater_configuration_from(const EnvironmentLookup& lookup);

// The process's configuration, read from its environment on the first call.
const UpdaterConfiguration& updater_configuration();

// Whether plain http is allowed for the updater's requests: only when `release_api` is an http
// address of a loopback host.
bool allows_loopback_http(std::string_view release_api);

// The setup of one check or install for the manager `manager_version` (the package version).
updater::UpdaterSetup updater_setup(const UpdaterConfiguration& configuration,
                                    std::string manager_version);

}  // namespace tovrin::app
