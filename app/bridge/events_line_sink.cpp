/*
 * Writes each event as one JSON line to a file descriptor. Events and plain lines share
 * write_line, and so the same lock.
 */
#include "app/bridge/events_line_sink.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "core/json/json.h"

namespace tovrin::app {

StatusOf<std::string> LineEventSink::deliver(std::string_view event,
                                             const nlohmann::ordered_json& payload) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    // The ordered object keeps insertion order, so "event" comes before "payload" in the line.
    line["event"] = std::string(event);
    line["payload"] = payload;
    return write_line(json::write_compact(line));
}

namespace {

StatusOf<std::string> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal interrupted the call before any byte was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            return Err{std::string(std::strerror(errno))};
        }
        // A write may take fewer bytes than offered: if 4 of 10 are accepted, the loop goes round
        // again with the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return ok_status;
}

}  // namespace

StatusOf<std::string> LineEventSink::write_line(std::string_view text) {
    // Written as it is, then the line break: a long answer is not copied to add one.
    std::lock_guard lock(mutex_);
    if (auto status = write_all(fd_, text); !status.ok()) return status;
    return write_all(fd_, "\n");
}

}  // namespace tovrin::app
