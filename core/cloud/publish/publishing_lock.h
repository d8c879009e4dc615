// PublishingLock: keeps the installation's processes from changing the player's slots at once.
// Publishing, editing and unpublishing read the slots, choose one and write it; the slots view
// reads them and brings the saved lists' links in line. Two of these in different processes (the
// manager's window and a devtool call, two windows) would otherwise choose the same free slot or
// drop a link that a publish had just written.
//
// The lock is an advisory lock (flock) on "tovrin3-cloud-slots.lock" in the manager folder, taken
// on construction (waiting for another holder) and released on destruction or when the process
// ends. Threads of one process wait for each other too, as each lock opens the file anew. When the
// file can't be made or locked (a read-only folder, a file system without locks) the work goes
// ahead unlocked: the slot checks of the write still refuse an overwrite.
#pragma once

#include <filesystem>

namespace tovrin::cloud {

class PublishingLock {
public:
    explicit PublishingLock(const std::filesystem::path& manager_folder);
    ~PublishingLock();
    PublishingLock(const PublishingLock&) = delete;
    PublishingLock& operator=(const PublishingLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace tovrin::cloud
