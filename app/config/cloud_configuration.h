// The cloud projects of the community store as the running manager uses them: the current
// project's four texts (database address, web API key, sign-up and token endpoints), the previous
// project's database address and API key (its endpoints are the current ones) and the previous
// project's id, by which an identity still on that project is recognised.
//
// Each value is a setting of the build (TOVRIN_CLOUD_* in app/CMakeLists.txt, empty by default, like
// the update key), overridden for tests and developers by the environment variable of the same
// name, read once per process; an empty variable counts as unset:
//   TOVRIN_CLOUD_DATABASE, TOVRIN_CLOUD_API_KEY, TOVRIN_CLOUD_SIGN_UP, TOVRIN_CLOUD_TOKEN,
//   TOVRIN_CLOUD_PREVIOUS_DATABASE, TOVRIN_CLOUD_PREVIOUS_API_KEY, TOVRIN_CLOUD_PREVIOUS_ID.
// Requests go to https addresses only, or plain http to a loopback host (tovrin-devtool
// fake-cloud). Without a database address every cloud request fails, saying in the player's words
// that the community store isn't set up in this build.
//
// The API key is a secret of the deployment: it is never logged. Plain values; cloud_configuration()
// is read once under the guarantee of a function-local static. Any thread.
#pragma once

#include <string>

#include "app/config/updater_configuration.h"
#include "core/cloud/cloud_project_config.h"

namespace tovrin::app {

struct CloudConfiguration {
    cloud::CloudProjectConfig current;
    cloud::CloudProjectConfig previous;
    std::string previous_project_id;
};

CloudConfiguration cloud_configuration_from(const EnvironmentLookup& lookup);

// The process's configuration, read from its environment on the first call.
const CloudConfiguration& cloud_configuration();

// The current project's configuration (the start-up copy that AppState keeps).
inline cloud::CloudProjectConfig cloud_project_config() { return cloud_configuration().current; }

}  // namespace tovrin::app
