#include "app/commands/modlists/mod_library_access.h"

namespace tovrin::app {

Result<std::string, std::string> install_modlist_release(const ReleaseFetch& /*fetch*/,
                                                         const std::string& /*key*/,
                                                         const std::string& /*mod_id*/,
                                                         const std::optional<std::string>&) {
    return Err{std::string(installs_unavailable_text)};
}

Result<std::string, std::string> switch_installed_release(const ReleaseFetch& /*fetch*/,
                                                          const mods::InstalledMod& /*mod*/,
                                                          const std::string& /*version*/) {
    return Err{std::string(installs_unavailable_text)};
}

Result<std::filesystem::path> put_into_mod_library(const std::filesystem::path& /*library*/,
                                                   std::string_view /*mod_id*/,
                                                   std::string_view /*version*/,
                                                   const std::optional<std::string>&,
                                                   const std::filesystem::path& source) {
    return Err{io_error_at(source, std::string(installs_unavailable_text))};
}

void keep_mod_library_in_limit(AppState& /*state*/, const moddb::ModDbClient& /*client*/,
                               const DetectedEnvironment& /*environment*/) {}

std::vector<std::string> library_versions(const std::filesystem::path& /*library*/,
                                          std::string_view /*mod_id*/) {
    return {};
}

}  // namespace tovrin::app
