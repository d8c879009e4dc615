#include "core/mods/mod_list.h"

#include "core/describe/json_text.h"

namespace tovrin::mods {

std::string write_mod_list(const ModList& list) { return to_json_text(list); }

}  // namespace tovrin::mods
