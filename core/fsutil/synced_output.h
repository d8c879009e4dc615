// The last steps of every durable write, shared by the writers of core/fsutil: all bytes written,
// the mode set, the data synced and the descriptor closed. Any thread.
#pragma once

#include <optional>
#include <string_view>
#include <system_error>

#include <sys/types.h>

namespace tovrin::fsutil_detail {

// Writes every byte of `bytes` to `fd` (resuming after short writes and interruptions), sets
// `mode` when given, syncs and closes `fd`, which is closed whatever happens. The first failure.
std::error_code finish_file(int fd, std::string_view bytes, std::optional<mode_t> mode);

}  // namespace tovrin::fsutil_detail
