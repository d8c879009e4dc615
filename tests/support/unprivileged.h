// Checks of what permission bits forbid, which mean nothing as root (root reads and writes
// through every mode). As root the check runs in a child process that first gives up root for
// the unprivileged user "nobody"; otherwise it runs in this process as it is. Either way it runs,
// so a test of a permission failure never passes by being skipped.
//
// One check at a time; the test thread blocks until it has finished.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <sys/types.h>

namespace tovrin::testing {

inline constexpr uid_t unprivileged_uid = 65534;  // "nobody"
inline constexpr gid_t unprivileged_gid = 65534;

bool running_as_root();

// As root, gives the tree (links themselves, not what they point at) to the unprivileged user, so
// that the check may change its modes and files; does nothing otherwise.
void hand_tree_to_unprivileged_user(const std::filesystem::path& root);

// Runs `check`, which answers with what went wrong or an empty text when all held. A child that
// cannot drop root, or dies, is reported as the failure.
std::string run_unprivileged(const std::function<std::string()>& check);

}  // namespace tovrin::testing
