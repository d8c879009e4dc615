// ManagerUpdate: what `manager_update` tells the page about a newer release of the manager.
// Copied field for field from the release check's answer; the manifest stays behind in the back
// end. Declared once for JSON, the type registry and the page's TypeScript. Plain value.
#pragma once

#include <optional>
#include <string>

#include "core/describe/describe.h"
#include "core/updater/release_records.h"

namespace tovrin::app {

struct ManagerUpdate {
    std::string version;  // without a leading "v"
    std::optional<std::string> page_url;
    std::optional<std::string> notes;
    bool can_install = false;
};

inline ManagerUpdate manager_update_of(const updater::AvailableUpdate& update) {
    return ManagerUpdate{update.version, update.pageUrl, update.notes, update.canInstall};
}

}  // namespace tovrin::app

namespace tovrin {

template <>
inline constexpr auto describe<app::ManagerUpdate> = desc::record(
    "ManagerUpdate", desc::doc("A newer release of the manager."),
    desc::field("version", &app::ManagerUpdate::version),
    desc::field("pageUrl", &app::ManagerUpdate::page_url,
                desc::doc("The release page, for notes and manual downloads.")),
    desc::field("notes", &app::ManagerUpdate::notes,
                desc::doc("Release notes (Markdown), if any.")),
    desc::field("canInstall", &app::ManagerUpdate::can_install,
                desc::doc("True when \"Update and restart\" can do it in place; false means the "
                          "user downloads it.")));

}  // namespace tovrin
