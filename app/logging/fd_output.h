// Writing a byte string to a file descriptor with as few write calls as the system allows.
// Only write(2) is used, so these are safe inside a signal handler. Failures are swallowed: a
// line that cannot be written is lost for that output, and nothing is reported.
#pragma once

#include <string_view>

namespace tovrin::log {

// Writes all of `bytes` to `fd` (one call unless the system takes less), retrying on EINTR.
void write_fully(int fd, std::string_view bytes) noexcept;

// Writes `text` and a line break to `fd` as one piece: the notices of the logger itself on
// standard error.
void write_notice(int fd, std::string_view text) noexcept;

}  // namespace tovrin::log
