/*
 * Resolves each cloud setting from the environment first and the build's value second. The lookup
 * is passed in, so the same assembly works with the process's environment or a substitute. The
 * result is built once per process and then shared by reference.
 */
#include "app/config/cloud_configuration.h"

#include <optional>

// The deployment's values are not part of the sources: the build passes them in.
#ifndef TOVRIN_CLOUD_DATABASE
#define TOVRIN_CLOUD_DATABASE ""
#endif
#ifndef TOVRIN_CLOUD_API_KEY
#define TOVRIN_CLOUD_API_KEY ""
#endif
#ifndef TOVRIN_CLOUD_SIGN_UP
#define TOVRIN_CLOUD_SIGN_UP ""
#endif
#ifndef TOVRIN_CLOUD_TOKEN
#define TOVRIN_CLOUD_TOKEN ""
#endif
#ifndef TOVRIN_CLOUD_PREVIOUS_DATABASE
#define TOVRIN_CLOUD_PREVIOUS_DATABASE ""
#endif
#ifndef TOVRIN_CLOUD_PREVIOUS_API_KEY
#define TOVRIN_CLOUD_PREVIOUS_API_KEY ""
#endif
#ifndef TOVRIN_CLOUD_PREVIOUS_ID
#define TOVRIN_CLOUD_PREVIOUS_ID ""
#endif

namespace tovrin::app {

namespace {

// The build's text is the fallback for an unset or an empty variable alike, because override_of
// reports both as nothing.
std::string setting(const EnvironmentLookup& lookup, const char* name, const char* built_in) {
    return override_of(lookup, name).value_or(built_in);
}

}  // namespace

CloudConfiguration cloud_configuration_from(const EnvironmentLookup& lookup) {
    CloudConfiguration configuration;
    auto& current = configuration.current;
    current.database_url = setting(lookup, "TOVRIN_CLOUD_DATABASE", TOVRIN_CLOUD_DATABASE);
    current.api_key = setting(lookup, "TOVRIN_CLOUD_API_KEY", TOVRIN_CLOUD_API_KEY);
    current.sign_up_url = setting(lookup, "TOVRIN_CLOUD_SIGN_UP", TOVRIN_CLOUD_SIGN_UP);
    current.token_url = setting(lookup, "TOVRIN_CLOUD_TOKEN", TOVRIN_CLOUD_TOKEN);
    // The copy has to follow the four assignments above: it is how the previous project gets the
    // sign-up and token addresses. Its database address and key are then replaced unconditionally,
    // so an unset previous value ends as the build's text and not as the current project's.
    configuration.previous = current;
    configuration.previous.database_url =
        setting(lookup, "TOVRIN_CLOUD_PREVIOUS_DATABASE", TOVRIN_CLOUD_PREVIOUS_DATABASE);
    configuration.previous.api_key =
        setting(lookup, "TOVRIN_CLOUD_PREVIOUS_API_KEY", TOVRIN_CLOUD_PREVIOUS_API_KEY);
    configuration.previous_project_id =
        setting(lookup, "TOVRIN_CLOUD_PREVIOUS_ID", TOVRIN_CLOUD_PREVIOUS_ID);
    return configuration;
}

const CloudConfiguration& cloud_configuration() {
    static const CloudConfiguration configuration = cloud_configuration_from(process_variable);
    return configuration;
}

}  // namespace tovrin::app
