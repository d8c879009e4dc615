/*
 * Derives the Mod DB's base address and its file host from the same variable, so an override moves
 * both together. Each is kept for the life of the process after its first use.
 */
#include "app/config/moddb_configuration.h"

namespace tovrin::app {

std::string moddb_base_from(const EnvironmentLookup& lookup) {
    auto value = lookup(moddb_base_variable);
    if (!value || value->empty()) return std::string(default_moddb_base);
    return std::move(*value);
}

namespace {

// "http://127.0.0.1:8080/some/path" gives "http://127.0.0.1:8080".
std::string origin_of(const std::string& address) {
    const std::size_t scheme_end = address.find("://");
    if (scheme_end == std::string::npos) return address;
    // The search starts behind "://" so that its slashes don't count. In the example above the
    // scheme ends at 4, the search starts at 7 and the cut falls at 21, after the port.
    const std::size_t path = address.find_first_of("/?#", scheme_end + 3);
    return path == std::string::npos ? address : address.substr(0, path);
}

}  // namespace

const std::string& moddb_base_address() {
    static const std::string base = moddb_base_from(process_variable);
    return base;
}

std::string moddb_file_host_from(const EnvironmentLookup& lookup) {
    auto value = lookup(moddb_base_variable);
    if (!value || value->empty()) return std::string(default_moddb_file_host);
    return origin_of(*value);
}

const std::string& moddb_file_host_address() {
    static const std::string host = moddb_file_host_from(process_variable);
    return host;
}

}  // namespace tovrin::app
