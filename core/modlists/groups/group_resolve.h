// Merging a group's loaded members into one list: the members' mods in order of first
// appearance; where members list a mod differently (another trimmed version, or another set of
// non-empty config files) the group records a conflict and takes the user's stored choice, else
// the newest version, then the member that brings a config file, then the first member.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/modlists/format/modlist.h"
#include "core/modlists/groups/group_types.h"

namespace tovrin::modlists {

struct ResolvedGroup {
    std::vector<GroupConflict> conflicts;  // in order of the mods' first appearance
    Modlist list;
};

ResolvedGroup resolve_group(const GroupDefinition& definition,
                            const std::vector<LoadedMember>& members);

// Both trimmed, "\" read as "/", equal ignoring ASCII case.
bool same_reference(std::string_view a, std::string_view b);

// The list's configurations whose trimmed modId equals `mod_id` ignoring ASCII case.
std::vector<const ModlistConfig*> configs_for_mod(const Modlist& list, std::string_view mod_id);

// Whether the entry brings a non-empty config file (its configurations, else its older shape).
bool entry_has_config(const Modlist& list, const ModlistMod& entry);

// The compact JSON {"version": …, "configs": [[name, path, content], …]} by which two members'
// entries for one mod are compared.
std::string entry_signature(const Modlist& list, const ModlistMod& entry);

}  // namespace tovrin::modlists
