// The recursive folder walk.

#include "core/fsutil.h"

namespace tovrin {

namespace fs = std::filesystem;

FolderWalk::FolderWalk(fs::path root) : pending_folder_(std::move(root)) {}

void FolderWalk::open_folder(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    if (!error) open_folders_.push_back(std::move(listing));
}

std::optional<fs::directory_entry> FolderWalk::next_walk_entry() {
    // A folder returned by the previous call is listed only now, so its contents follow it.
    if (pending_folder_) {
        open_folder(*pending_folder_);
        pending_folder_.reset();
    }
    std::error_code error;
    while (!open_folders_.empty()) {
        fs::directory_iterator& listing = open_folders_.back();
        if (listing == fs::directory_iterator()) {
            open_folders_.pop_back();
            continue;
        }
        fs::directory_entry entry = *listing;
        // A failed read of the next entry ends this folder's listing (the iterator is left at
        // the end); the walk goes on with the folders above it.
        listing.increment(error);
        if (error) listing = fs::directory_iterator();

        const fs::file_status status = entry.symlink_status(error);
        if (error) continue;
        if (fs::is_directory(status)) pending_folder_ = entry.path();
        return entry;
    }
    return std::nullopt;
}

}  // namespace tovrin
