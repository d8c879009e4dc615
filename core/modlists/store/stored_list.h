// Loading a stored list by its id: a saved modlist without its switched-off entries, a backup as
// it is, a group merged from its members (with the conflicts the merge found).
//
// No state and no lock; blocks on the file reads. Errors are the readers' CoreError values.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_error.h"
#include "core/modlists/format/modlist.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/groups/group_types.h"
#include "core/modlists/store/list_ids.h"
#include "core/result.h"

namespace tovrin::modlists {

struct StoredList {
    std::string id;
    std::vector<GroupConflict> conflicts;  // empty unless a group
    Modlist list;
    ModlistKind kind = ModlistKind::Modlist;
};

// A group loaded from its file: the merged list (named by the file's stem when the group's name
// is blank), the conflicts and the members as shown.
struct LoadedGroup {
    Modlist list;
    std::vector<GroupConflict> conflicts;
    std::vector<GroupMemberView> members;
};

// `contents` is passed to the readers of the list files (listing keeps packed texts as stored).
Result<LoadedGroup> load_group(const std::filesystem::path& manager_folder,
                               const std::filesystem::path& group_file,
                               PackedContents contents = PackedContents::unpack);

Result<StoredList> load_stored_list(const std::filesystem::path& manager_folder,
                                    std::string_view id,
                                    PackedContents contents = PackedContents::unpack);

}  // namespace tovrin::modlists
