// CloudProjectConfig: the configuration of one cloud project of the community store, four texts
// in this order: the cloud database's web address, the project's web API key, the address of the
// sign-in service's anonymous sign-up endpoint and the address of the token service's refresh
// endpoint. The values belong to the cloud deployment; the application state holds one for the
// current project and one for the previous one, which differ only in the first two texts.
// A plain value; any thread.
#pragma once

#include <string>

namespace tovrin::cloud {

struct CloudProjectConfig {
    std::string database_url;
    std::string api_key;
    std::string sign_up_url;
    std::string token_url;

    bool operator==(const CloudProjectConfig&) const = default;
};

}  // namespace tovrin::cloud
