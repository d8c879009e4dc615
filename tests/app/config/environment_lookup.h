// An EnvironmentLookup over a fixed table of variables, for the configuration tests.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/config/updater_configuration.h"

namespace tovrin::app::testing {

inline EnvironmentLookup lookup_in(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        if (it == variables.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace tovrin::app::testing
