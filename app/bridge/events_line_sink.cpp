#include "app/bridge/events_line_sink.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "core/json/json.h"

namespace tovrin::app {

StatusOf<std::string> LineEventSink::deliver(std::string_view event,
                                             const nlohmann::ordered_json& payload) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = std::string(event);
    line["payload"] = payload;
    return write_line(json::write_compact(line));
}

StatusOf<std::string> LineEventSink::write_line(std::string_view text) {
    std::string line(text);
    line += '\n';
    std::lock_guard lock(mutex_);
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return Err{std::string(std::strerror(errno))};
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return ok_status;
}

}  // namespace tovrin::app
