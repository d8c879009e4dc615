// Loading a group's members: each reference resolved against the group file's folder (or used as
// it is when absolute) and loaded as a saved modlist. A member that is itself a group, or that
// cannot be read, is shown as missing and left out of the merge; loading never fails.
//
// No state and no lock; blocks on the file reads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/modlists/format/modlist_text.h"
#include "core/modlists/groups/group_types.h"

namespace tovrin::modlists {

struct GroupMembers {
    std::vector<GroupMemberView> views;  // one per reference, in order
    std::vector<LoadedMember> loaded;    // the members that loaded, in order
};

// The member's file: an absolute reference (or one starting with "/" or "\") unchanged, otherwise
// the group file's folder with the reference's parts added ("/" and "\" both separate; empty and
// "." parts skipped; ".." removes the last part added).
std::filesystem::path member_path(const std::filesystem::path& group_file,
                                  const std::string& reference);

GroupMembers load_group_members(const std::filesystem::path& manager_folder,
                                const std::filesystem::path& group_file,
                                const std::vector<std::string>& members,
                                PackedContents contents = PackedContents::unpack);

}  // namespace tovrin::modlists
