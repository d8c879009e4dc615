/*
 * Creates and edits modlist groups, whose members are references to other stored lists. A save
 * turns each requested member into the text the group file uses, drops duplicates and keeps only
 * the conflict choices that still point at a member. Both commands change a definition in memory
 * and pass it to written_group, which stores it and returns the summary. Whether two references
 * mean the same member is decided by same_reference throughout, so plain string comparison can't
 * stand in for it.
 */
#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "app/bridge/command_declaration.h"
#include "app/commands/modlists/modlist_commands.h"
#include "app/state/environment_cache.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/groups/group_file.h"
#include "core/modlists/groups/group_resolve.h"
#include "core/modlists/store/list_summaries.h"
#include "core/modlists/store/shared_files.h"
#include "core/text/ascii.h"

namespace tovrin::app {

namespace {

namespace fs = std::filesystem;
using modlists::GroupDefinition;
using modlists::same_reference;

bool holds_reference(const std::vector<std::string>& references, std::string_view reference) {
    return std::any_of(references.begin(), references.end(),
                       [&](const std::string& held) { return same_reference(held, reference); });
}

// How the group file names a member: the path relative to the group's folder when the member
// lies inside it, else the member's full path.
std::string member_reference(const fs::path& group_folder, const fs::path& member) {
    // Works on the path text alone, without touching the disk. From /m/groups, the member
    // /m/groups/sub/a.json gives "sub/a.json", while /m/lists/a.json gives "../lists/a.json" and
    // so falls through to the full path. Paths with different roots give an empty result, which
    // has to be ruled out before begin() is dereferenced.
    const auto relative = member.lexically_relative(group_folder);
    if (!relative.empty() && *relative.begin() != "..")
        return modlists::relative_path_text(relative);
    return path_text(member);
}

Result<std::string, std::string> requested_member(const fs::path& manager,
                                                  const fs::path& group_folder,
                                                  const GroupDefinition& current,
                                                  const std::string& member) {
    // The member is tried as a stored-list id first. Only if that fails is it accepted as a
    // reference the group already holds, so editing a group doesn't fail over a member that no
    // longer resolves.
    auto resolved = modlists::resolve_list_id(manager, member);
    if (resolved) {
        if (resolved->kind == modlists::ModlistKind::Group)
            return Err{fmt::format("A group can't contain another group ({}).",
                                   path_text(resolved->path))};
        return member_reference(group_folder, resolved->path);
    }
    if (holds_reference(current.members, member)) return member;
    // Neither an id nor a held reference: the caller sees why the id didn't resolve.
    return Err{display_core_error(resolved.error())};
}

Result<modlists::ModlistSummary, AppError> written_group(const fs::path& manager,
                                                         const std::optional<std::string>& id,
                                                         const GroupDefinition& group) {
    auto saved = modlists::save_group_file(manager, id, group);
    if (!saved) return Err{AppError(saved.error())};
    // Uses the id that save_group_file returned, not the one passed in, so the summary is found
    // even if the group was stored under another id.
    auto summary = modlists::stored_list_summary(manager, saved.value());
    if (!summary) return Err{AppError(summary.error())};
    return std::move(summary).value();
}

}  // namespace

Result<modlists::ModlistSummary, AppError> save_modlist_group(std::shared_ptr<AppState> state,
                                                              SaveGroupRequest request) {
    const auto manager = manager_folder_path(*state);
    const auto name = modlists::trimmed_text(request.name);
    // Has to be checked before *name is used for the group's path below.
    if (!name) return Err{AppError("Give the group a name.")};
    // Stays default-constructed for a new group. For an edit it is replaced by the file's content,
    // so fields the request doesn't carry, such as the icon, go back into the file.
    GroupDefinition group;
    if (request.id) {
        auto resolved = modlists::resolve_list_id(manager, *request.id);
        if (!resolved) return Err{AppError(resolved.error())};
        auto current = modlists::read_group_file(resolved->path);
        if (!current) return Err{AppError(current.error())};
        group = std::move(current).value();
    }
    // Only the parent folder of this path is used: it is the folder that relative member
    // references start from.
    const auto group_file = manager / modlists::stored_list_id(modlists::ModlistKind::Group, *name);
    std::vector<std::string> members;
    // Each member is checked before the group is changed or written, and the first bad one ends
    // the save.
    for (const auto& member : request.members) {
        auto reference = requested_member(manager, group_file.parent_path(), group, member);
        if (!reference) return Err{AppError(std::move(reference).error())};
        // Compared as a finished reference, so a list sent once by id and once by its held
        // reference becomes one member, at its first position.
        if (!holds_reference(members, *reference)) members.push_back(std::move(reference).value());
    }
    group.name = name;
    // Description and version are replaced rather than merged with what the file had.
    group.description = modlists::trimmed_text(request.description);
    group.version = modlists::trimmed_text(request.version);
    // Must run before the members are moved away below, because the test searches them. If the
    // choice for a mod is "a.json" and that list has left the group, the choice goes too; choices
    // for remaining members stay.
    std::erase_if(group.conflictResolutions,
                  [&](const auto& entry) { return !holds_reference(members, entry.second); });
    group.members = std::move(members);
    return written_group(manager, request.id, group);
}

Result<modlists::ModlistSummary, AppError> resolve_group_conflict(std::shared_ptr<AppState> state,
                                                                  std::string id,
                                                                  std::string mod_id,
                                                                  std::string reference) {
    const auto manager = manager_folder_path(*state);
    auto resolved = modlists::resolve_list_id(manager, id);
    if (!resolved) return Err{AppError(resolved.error())};
    if (resolved->kind != modlists::ModlistKind::Group)
        return Err{AppError("That isn't a modlist group.")};
    auto group = modlists::read_group_file(resolved->path);
    if (!group) return Err{AppError(group.error())};
    // The reference is compared with the members as the group file holds them; it isn't resolved
    // as a stored-list id.
    if (!holds_reference(group->members, reference))
        return Err{AppError("That modlist isn't in the group.")};
    // An earlier choice may be stored under another spelling of the mod id. With "ModX" held and
    // "modx" chosen now, the old entry is removed first, so the mod doesn't end up with two
    // choices.
    std::erase_if(group->conflictResolutions, [&](const auto& entry) {
        return equals_ignoring_ascii_case(entry.first, mod_id);
    });
    group->conflictResolutions[mod_id] = reference;
    return written_group(manager, id, *group);
}

Command save_modlist_group_command() {
    return command("save_modlist_group", "", Runs::task, log::Level::Info, state_param,
                   arg<SaveGroupRequest>("request"), &save_modlist_group);
}

Command resolve_group_conflict_command() {
    return command("resolve_group_conflict",
                   " Picks which member's entry a group uses for a mod listed differently by "
                   "several members.",
                   Runs::task, log::Level::Info, state_param, arg<std::string>("id"),
                   arg<std::string>("mod_id"), arg<std::string>("reference"),
                   &resolve_group_conflict);
}

}  // namespace tovrin::app
