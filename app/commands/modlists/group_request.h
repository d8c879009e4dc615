// SaveGroupRequest: what the group editor sends to create or rewrite a modlist group. Plain
// value; any thread. Declared once for JSON, the type registry and the TypeScript.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"

namespace tovrin::app {

struct SaveGroupRequest {
    std::optional<std::string> id;
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> version;
    std::vector<std::string> members;
};

}  // namespace tovrin::app

namespace tovrin {

template <>
inline constexpr auto describe<app::SaveGroupRequest> = desc::record(
    "SaveGroupRequest", desc::doc("Creates a modlist group, or rewrites the group `id`."),
    desc::field("id", &app::SaveGroupRequest::id, desc::optional_key,
                desc::doc("The group being edited; `null` creates one.")),
    desc::field("name", &app::SaveGroupRequest::name),
    desc::field("description", &app::SaveGroupRequest::description, desc::optional_key),
    desc::field("version", &app::SaveGroupRequest::version, desc::optional_key),
    desc::field("members", &app::SaveGroupRequest::members,
                desc::doc("Stored-list ids, or member references the group already holds.")));

}  // namespace tovrin
