/*
 * Moves the manager folder in an order that keeps the old one until the new one is in use. The
 * task settles every refusal first, then copies, then updates the pointer files, and deletes the
 * old folder only after the pointer update succeeded, so an error result means the deletion was
 * not attempted. Whether the pointer beside the executable is gone is handed from one step to the
 * next, because it decides if the default folder can do without a pointer.
 */
#include "core/manager_move/manager_folder_move.h"

#include <system_error>

#include "core/fsutil.h"
#include "core/platform/manager_dir.h"
#include "core/settings/full_path.h"
#include "core/text/white_space.h"

namespace tovrin {

namespace {

namespace fs = std::filesystem;

CoreError refusal(const fs::path& new_folder, std::string_view text) {
    return io_error_at(new_folder, std::string(text), IoKind::InvalidInput);
}

// The path with links resolved through its deepest existing folder and the rest appended; nothing
// when even that cannot be worked out.
std::optional<fs::path> resolved_form(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    if (error) return std::nullopt;
    return resolved;
}

// The same place, also when one of them is reached through a link.
bool names_same_place(const fs::path& a, const fs::path& b, Os os) {
    // When either path cannot be resolved, only the comparison of the paths as given counts.
    if (same_path(a, b, os)) return true;
    const auto resolved_a = resolved_form(a);
    const auto resolved_b = resolved_form(b);
    return resolved_a && resolved_b && same_path(*resolved_a, *resolved_b);
}

// The second test catches a new folder that looks separate but leads through a link back into the
// old one, where the copy would keep meeting its own output.
bool inside_even_through_links(const fs::path& new_folder, const fs::path& old_folder, Os os) {
    if (lies_inside(new_folder, old_folder, os)) return true;
    const auto resolved_new = resolved_form(new_folder);
    const auto resolved_old = resolved_form(old_folder);
    return resolved_new && resolved_old && lies_inside(*resolved_new, *resolved_old, current_os());
}

// The first matching reason wins. With the old folder at /data/tovrin, the new folder
// /data/tovrin/sub is refused as inside it, and /data as containing it.
std::optional<CoreError> refusal_of(const fs::path& old_folder, const fs::path& new_folder,
                                    const PlatformFolders& folders) {
    // The pointer file must mean this folder whatever the working directory of a later start.
    if (!new_folder.is_absolute()) return refusal(new_folder, not_full_path_text);
    if (names_same_place(old_folder, new_folder, folders.os)) {
        return refusal(new_folder, already_manager_folder_text);
    }
    if (inside_even_through_links(new_folder, old_folder, folders.os)) {
        return refusal(new_folder, inside_manager_folder_text);
    }
    if (lies_inside(old_folder, new_folder, folders.os)) {
        return refusal(new_folder, contains_manager_folder_text);
    }
    return std::nullopt;
}

Status copy_or_create(const fs::path& old_folder, const fs::path& new_folder) {
    std::error_code error;
    if (fs::is_directory(old_folder, error)) return copy_folder_tree(old_folder, new_folder);
    // A new folder that already exists is no error here.
    fs::create_directories(new_folder, error);
    if (error) return Err{path_io_error(new_folder, error)};
    return ok_status;
}

// Removes a "CustomConfigFolder.txt" beside the executable; false when one stayed behind.
bool remove_custom_config_pointer(const PlatformFolders& folders) {
    if (!folders.exe_dir) return true;
    const fs::path pointer = *folders.exe_dir / custom_config_pointer_file_name;
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and gets removed.
    if (!fs::exists(fs::symlink_status(pointer, error))) return true;
    fs::remove(pointer, error);
    return !error;
}

// Makes the next start find the new folder, either by having no pointer at all or by writing the
// folder's path into it.
Status point_at(const fs::path& pointer, const fs::path& new_folder, const PlatformFolders& folders,
                bool custom_pointer_removed) {
    std::error_code error;
    // If the pointer beside the executable stayed behind, the pointer is written even for the
    // default folder.
    if (custom_pointer_removed && same_path(new_folder, default_manager_dir(folders), folders.os)) {
        // The default folder needs no pointer.
        fs::remove(pointer, error);
        // A pointer that was never there is fine: fs::remove sets no error for a missing file.
        if (error) return Err{path_io_error(pointer, error)};
        return ok_status;
    }
    const fs::path pointer_folder = pointer.parent_path();
    // A bare file name has an empty parent, and then there is no folder to create.
    if (!pointer_folder.empty()) {
        fs::create_directories(pointer_folder, error);
        if (error) return Err{path_io_error(pointer_folder, error)};
    }
    return atomic_write(pointer, new_folder.native());
}

// The last component of the path, ignoring a trailing separator.
fs::path last_name(const fs::path& path) {
    fs::path name = path.filename();
    // "/data/tovrin/" has an empty file name, so the name comes from its parent path
    // "/data/tovrin" and is "tovrin".
    if (name.empty()) name = path.parent_path().filename();
    return name;
}

// Removes the old folder when the manager named it; whether it still exists afterwards.
bool remove_old_folder(const fs::path& old_folder) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(old_folder, error))) return false;
    const fs::path name = last_name(old_folder);
    // Both spellings are accepted on every system, but the match is exact. A folder with another
    // name may be one the player picked and keeps other files in, so it stays and is reported as
    // left.
    if (name != "Tovrin" && name != "tovrin") return true;
    return !remove_path(old_folder).ok();
}

}  // namespace

std::string_view manager_folder_name(Os os) { return os == Os::Linux ? "tovrin" : "Tovrin"; }

fs::path chosen_manager_folder(const std::optional<std::string>& parent,
                               const PlatformFolders& folders) {
    if (parent) {
        const std::string_view trimmed = trim_white_space(*parent);
        // On Linux the parent " /data " gives "/data/tovrin". The added name keeps the manager's
        // files in a folder of their own.
        if (!trimmed.empty()) return fs::path(trimmed) / manager_folder_name(folders.os);
    }
    return default_manager_dir(folders);
}

bool lies_inside(const fs::path& inner, const fs::path& outer, Os os) {
    const std::string inner_key = path_comparison_key(inner, os);
    const std::string outer_key = path_comparison_key(outer, os);
    // Equal keys are not inside each other, and the length test also keeps the index in the next
    // line within the text.
    if (inner_key.size() <= outer_key.size() || !inner_key.starts_with(outer_key)) return false;
    // A shared prefix must end at a component border: "/data/tovrin2" starts with "/data/tovrin"
    // but goes on with '2', so it is not inside. An outer key that ends in '/', such as the root,
    // already ends at a border.
    return outer_key.ends_with('/') || inner_key[outer_key.size()] == '/';
}

Result<ManagerFolderMove> move_manager_folder_task(const fs::path& old_folder,
                                                   const fs::path& new_folder,
                                                   const PlatformFolders& folders) {
    if (auto refused = refusal_of(old_folder, new_folder, folders)) return Err{std::move(*refused)};
    // Worked out before the copy, so that an unknown pointer place is refused while the disk is
    // still unchanged.
    const auto pointer = manager_dir_pointer_file(folders.os, folders);
    if (!pointer) return Err{refusal(new_folder, manager_folder_unknown_text)};

    if (auto copied = copy_or_create(old_folder, new_folder); !copied.ok())
        return Err{copied.error()};
    const bool custom_pointer_removed = remove_custom_config_pointer(folders);
    if (auto pointed = point_at(*pointer, new_folder, folders, custom_pointer_removed);
        !pointed.ok()) {
        return Err{pointed.error()};
    }
    return ManagerFolderMove{path_text(new_folder), remove_old_folder(old_folder)};
}

}  // namespace tovrin
