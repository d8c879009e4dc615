/*
 * Turns the member references stored in a group into file paths and loads the modlists behind
 * them. Each reference is resolved against the group file and gets a view that starts out as
 * missing, which is corrected once the file has been read. The views therefore match the
 * references one for one, while the loaded lists can be fewer.
 */
#include "core/modlists/groups/group_members.h"

#include "core/modlists/format/modlist_file.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/modlists/store/list_ids.h"
#include "core/text/white_space.h"

namespace tovrin::modlists {

namespace {

bool is_absolute_reference(std::string_view reference) {
    if (reference.starts_with('/') || reference.starts_with('\\')) return true;
    // A drive letter followed by a separator.
    return reference.size() >= 3 &&
           ((reference[0] >= 'a' && reference[0] <= 'z') ||
            (reference[0] >= 'A' && reference[0] <= 'Z')) &&
           reference[1] == ':' && (reference[2] == '/' || reference[2] == '\\');
}

}  // namespace

// For a group file in "lists/groups", "../x/./b.json" first climbs to "lists", then collects "x"
// and "b.json", giving "lists/x/b.json".
std::filesystem::path member_path(const std::filesystem::path& group_file,
                                  const std::string& raw_reference) {
    const std::string_view reference = trim_white_space(raw_reference);
    if (is_absolute_reference(reference)) return std::filesystem::path(std::string(reference));
    std::filesystem::path base = group_file.parent_path();
    std::vector<std::string> added;
    std::string_view rest = reference;
    for (;;) {
        const auto separator = rest.find_first_of("/\\");
        const std::string_view part = rest.substr(0, separator);
        if (part == "..") {
            // With no collected part left to cancel, ".." climbs from the group's own folder
            // instead.
            if (!added.empty())
                added.pop_back();
            else
                base = base.parent_path();
        } else if (!part.empty() && part != ".") {
            added.emplace_back(part);
        }
        if (separator == std::string_view::npos) break;
        rest.remove_prefix(separator + 1);
    }
    for (const std::string& part : added) base /= part;
    return base;
}

GroupMembers load_group_members(const std::filesystem::path& manager_folder,
                                const std::filesystem::path& group_file,
                                const std::vector<std::string>& members, PackedContents contents) {
    GroupMembers out;
    for (const std::string& reference : members) {
        const std::filesystem::path path = member_path(group_file, reference);
        GroupMemberView view{reference, list_id_of_path(manager_folder, path), file_stem_text(path),
                             true};
        // A group is not opened as a member, so groups that list each other cannot cause endless
        // loading.
        if (path.extension().native() != ".tovringroup") {
            auto list = load_saved_modlist_file(path, contents);
            if (list) {
                view.missing = false;
                // A blank or absent list name leaves the file stem as the name.
                if (list->name && !is_blank(*list->name))
                    view.name = std::string(trim_white_space(*list->name));
                out.loaded.push_back(LoadedMember{reference, view.name, std::move(*list)});
            }
        }
        out.views.push_back(std::move(view));
    }
    return out;
}

}  // namespace tovrin::modlists
