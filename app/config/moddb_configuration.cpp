#include "app/config/moddb_configuration.h"

#include <cstdlib>

namespace tovrin::app {

std::string moddb_base_from(const EnvironmentLookup& lookup) {
    auto value = lookup(moddb_base_variable);
    if (!value || value->empty()) return std::string(default_moddb_base);
    return std::move(*value);
}

const std::string& moddb_base_address() {
    static const std::string base = moddb_base_from([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    });
    return base;
}

}  // namespace tovrin::app
