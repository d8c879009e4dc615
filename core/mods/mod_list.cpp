#include "core/mods/mod_list.h"

#include "core/describe/json.h"
#include "core/json/json.h"

namespace tovrin::mods {

std::string write_mod_list(const ModList& list) { return json::write_compact(to_json(list)); }

}  // namespace tovrin::mods
