/*
 * Loads any kind of stored list into one `StoredList`. `load_stored_list` resolves the id to a
 * path and a kind, then picks the reader for that kind; groups go through `load_group`, which
 * reads the definition, loads the members and merges them. The first error is passed on unchanged,
 * so a caller gets either a complete list or none.
 */
#include "core/modlists/store/stored_list.h"

#include "core/modlists/format/modlist_file.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/modlists/groups/group_file.h"
#include "core/modlists/groups/group_members.h"
#include "core/modlists/groups/group_resolve.h"
#include "core/text/white_space.h"

namespace tovrin::modlists {

Result<LoadedGroup> load_group(const std::filesystem::path& manager_folder,
                               const std::filesystem::path& group_file, PackedContents contents) {
    auto definition = read_group_file(group_file);
    if (!definition) return Err{std::move(definition).error()};
    GroupMembers members =
        load_group_members(manager_folder, group_file, definition->members, contents);
    ResolvedGroup resolved = resolve_group(*definition, members.loaded);
    // Must follow the merge, since it overwrites the name inside the merged list. A name of only
    // white space counts as missing.
    if (!definition->name || is_blank(*definition->name))
        resolved.list.name = file_stem_text(group_file);
    return LoadedGroup{std::move(resolved.list), std::move(resolved.conflicts),
                       std::move(members.views)};
}

Result<StoredList> load_stored_list(const std::filesystem::path& manager_folder,
                                    std::string_view id, PackedContents contents) {
    auto resolved = resolve_list_id(manager_folder, id);
    if (!resolved) return Err{std::move(resolved).error()};
    // Filled by position: id, conflicts, list, kind. Reordering the members of `StoredList` means
    // reordering this too.
    StoredList stored{std::string(id), {}, {}, resolved->kind};
    switch (resolved->kind) {
        case ModlistKind::Group: {
            auto group = load_group(manager_folder, resolved->path, contents);
            if (!group) return Err{std::move(group).error()};
            // The group's member views are dropped here; callers that show them use `load_group`
            // directly.
            stored.list = std::move(group->list);
            stored.conflicts = std::move(group->conflicts);
            break;
        }
        case ModlistKind::Backup: {
            auto list = read_modlist_file(resolved->path, contents);
            if (!list) return Err{std::move(list).error()};
            stored.list = std::move(*list);
            break;
        }
        case ModlistKind::Modlist: {
            auto list = load_saved_modlist_file(resolved->path, contents);
            if (!list) return Err{std::move(list).error()};
            stored.list = std::move(*list);
            break;
        }
    }
    return stored;
}

}  // namespace tovrin::modlists
