// The argument and reply types of `update_mods`: one request per installed mod to update or roll
// back, one outcome per request worked on, and the report with the rescanned list. Plain values;
// declared once for JSON, the registry and the page's TypeScript.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/mods/mod_list.h"

namespace tovrin::app {

struct UpdateRequest {
    std::string key;
    std::optional<std::string> version;
};

struct UpdateOutcome {
    std::string key;
    std::string modId;
    std::string name;
    bool ok = false;
    std::optional<std::string> fromVersion;
    std::optional<std::string> toVersion;
    std::optional<std::string> message;
};

struct UpdateReport {
    std::vector<UpdateOutcome> outcomes;
    bool cancelled = false;
    mods::ModList list;
};

}  // namespace tovrin::app

namespace tovrin {

template <>
inline constexpr auto describe<app::UpdateRequest> = desc::record(
    "UpdateRequest", desc::doc("One installed mod to update or roll back."),
    desc::field("key", &app::UpdateRequest::key, desc::doc("The installed mod's key.")),
    desc::field("version", &app::UpdateRequest::version,
                desc::doc("Version to install; null = the offered update.")));

template <>
inline constexpr auto describe<app::UpdateOutcome> = desc::record(
    "UpdateOutcome", desc::doc("What happened to one update request."),
    desc::field("key", &app::UpdateOutcome::key), desc::field("modId", &app::UpdateOutcome::modId),
    desc::field("name", &app::UpdateOutcome::name), desc::field("ok", &app::UpdateOutcome::ok),
    desc::field("fromVersion", &app::UpdateOutcome::fromVersion),
    desc::field("toVersion", &app::UpdateOutcome::toVersion),
    desc::field("message", &app::UpdateOutcome::message));

template <>
inline constexpr auto describe<app::UpdateReport> = desc::record(
    "UpdateReport", desc::doc("The reply of `update_mods`."),
    desc::field("outcomes", &app::UpdateReport::outcomes),
    desc::field("cancelled", &app::UpdateReport::cancelled),
    desc::field("list", &app::UpdateReport::list));

}  // namespace tovrin
