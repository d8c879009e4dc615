#include "core/settings/settings.h"

namespace tovrin {

// The member initialisers of Settings, Profile and UsageState are the defaults.
Settings default_settings() { return Settings{}; }

}  // namespace tovrin
