#include "app/commands/moddb/stored_list_versions.h"

namespace tovrin::app {

std::vector<std::pair<std::string, std::string>> stored_list_versions(AppState&) { return {}; }

}  // namespace tovrin::app
