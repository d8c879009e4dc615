// Copy of a folder tree that never follows or recreates links.

#include "core/fsutil.h"

namespace tovrin {

namespace fs = std::filesystem;

Status copy_folder_tree(const fs::path& source, const fs::path& target) {
    return copy_folder_tree(source, target, [](const fs::path&) { return false; });
}

Status copy_folder_tree(const fs::path& source, const fs::path& target,
                        const std::function<bool(const fs::path&)>& skip) {
    std::error_code error;
    fs::create_directories(target, error);
    if (error) return Err{path_io_error(target, error)};

    fs::directory_iterator entries(source, error);
    if (error) return Err{path_io_error(source, error)};
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        // The entry's own type, never its link target's: links are skipped, not followed.
        const fs::file_status status = entry.symlink_status(error);
        if (error) return Err{path_io_error(source, error)};
        const fs::path destination = target / entry.path().filename();
        if (skip(destination)) continue;
        if (fs::is_directory(status)) {
            auto copied = copy_folder_tree(entry.path(), destination, skip);
            if (!copied) return copied;
        } else if (fs::is_regular_file(status)) {
            fs::copy_file(entry.path(), destination, fs::copy_options::overwrite_existing, error);
            if (error) return Err{path_io_error(entry.path(), error)};
        }
    }
    // increment() reports a failed read of the next entry and leaves the iterator at the end.
    if (error) return Err{path_io_error(source, error)};
    return ok_status;
}

}  // namespace tovrin
