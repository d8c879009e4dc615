// The replies of previewing and applying a modlist: what loading it would change
// (ModlistPreview) and what applying it did (ApplyReport). Plain values; any thread. Declared once
// for JSON, the type registry and the TypeScript.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/modlists/apply/apply_plan.h"
#include "core/modlists/groups/group_types.h"
#include "core/modlists/store/list_ids.h"
#include "core/mods/mod_list.h"

namespace tovrin::app {

// Holds the plan together with figures about it, so the page can show the effect of a load before
// it is started. Its counts start at zero and its flags at false.
struct ModlistPreview {
    std::string name;
    std::optional<modlists::ModlistKind> kind;
    std::uint32_t modCount = 0;
    bool hasVersions = false;
    bool hasStatus = false;
    modlists::ApplyPlan plan;
    std::uint32_t fromLibrary = 0;
    std::uint32_t toDownload = 0;
    std::vector<std::string> configFiles;
    std::vector<modlists::GroupConflict> conflicts;
};

// Filled in step by step while apply_modlist runs. A report with failures, or one marked
// cancelled, is still a successful reply, so a reader must look at those fields too.
struct ApplyReport {
    // Raised after the batch is committed, not when a copy is staged.
    std::uint32_t installed = 0;
    // Version switches that succeeded; failed ones have a line in `failures` instead.
    std::uint32_t changed = 0;
    std::uint32_t removed = 0;
    std::uint32_t toLibrary = 0;
    // Installed mods whose scanned state differed from the wanted one. Set once the settings edit
    // has succeeded.
    std::uint32_t toggled = 0;
    std::uint32_t configsWritten = 0;
    // One line per failed item, made of its name, a colon and the error; lines about config files
    // start with "Config ".
    std::vector<std::string> failures;
    // Copied from the plan before any work, so it is filled for an empty plan too.
    std::vector<std::string> skipped;
    // Can be true beside counts above zero, since work done before the cancel is kept.
    bool cancelled = false;
    // Stays empty when the plan was empty, as no backup is then made.
    std::optional<std::string> backupId;
    // Set as the last step, from the cache after the final rescan, or straight from the cache for
    // an empty plan.
    std::optional<mods::ModList> list;
};

}  // namespace tovrin::app

namespace tovrin {

// Specialized in `tovrin`, outside `app`, where `describe` belongs. A new struct member needs its
// own line here to be part of the description.
template <>
inline constexpr auto describe<app::ModlistPreview> = desc::record(
    "ModlistPreview", desc::doc("What loading a modlist would change."),
    desc::field("name", &app::ModlistPreview::name),
    desc::field("kind", &app::ModlistPreview::kind,
                desc::doc("For a saved entry; `null` for a file or an online modlist.")),
    desc::field("modCount", &app::ModlistPreview::modCount),
    desc::field("hasVersions", &app::ModlistPreview::hasVersions),
    desc::field("hasStatus", &app::ModlistPreview::hasStatus),
    desc::field("plan", &app::ModlistPreview::plan),
    desc::field("fromLibrary", &app::ModlistPreview::fromLibrary,
                desc::doc("Installs and version switches that come from the mod library (no "
                          "download).")),
    desc::field("toDownload", &app::ModlistPreview::toDownload,
                desc::doc("Installs and version switches that need the Mod DB.")),
    desc::field("configFiles", &app::ModlistPreview::configFiles,
                desc::doc("Config files the list carries (paths under ModConfig).")),
    desc::field("conflicts", &app::ModlistPreview::conflicts));

// The field names repeat the member names by hand, so a renamed member has to be changed in both
// strings and pointers.
template <>
inline constexpr auto describe<app::ApplyReport> = desc::record(
    "ApplyReport", desc::doc("What loading a modlist did."),
    desc::field("installed", &app::ApplyReport::installed),
    desc::field("changed", &app::ApplyReport::changed),
    desc::field("removed", &app::ApplyReport::removed,
                desc::doc("Removed mods (moved into the mod library, or to the trash when they "
                          "can't be).")),
    desc::field("toLibrary", &app::ApplyReport::toLibrary,
                desc::doc("Of `removed`, how many went into the mod library.")),
    desc::field("toggled", &app::ApplyReport::toggled),
    desc::field("configsWritten", &app::ApplyReport::configsWritten),
    desc::field("failures", &app::ApplyReport::failures),
    desc::field("skipped", &app::ApplyReport::skipped),
    desc::field("cancelled", &app::ApplyReport::cancelled),
    desc::field("backupId", &app::ApplyReport::backupId,
                desc::doc("The automatic backup saved before anything changed.")),
    desc::field("list", &app::ApplyReport::list));

}  // namespace tovrin
