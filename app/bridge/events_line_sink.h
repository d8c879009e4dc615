// LineEventSink: the headless sink. Each event becomes one line of compact JSON,
// {"event":NAME,"payload":PAYLOAD}, written to a file descriptor; the devtool points it at its
// standard output so that a test reads the events of a command as they were sent.
//
// Threads: any. One mutex serialises the lines, so lines of different threads never mix and
// the lines of one thread keep their order. A line that cannot be written fails the delivery
// with the system's text; the sink does not retry.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "app/bridge/events_sink.h"

namespace tovrin::app {

class LineEventSink final : public EventSink {
public:
    explicit LineEventSink(int fd) : fd_(fd) {}

    StatusOf<std::string> deliver(std::string_view event,
                                  const nlohmann::ordered_json& payload) override;

    // Writes `text` and a line feed as one more line, in order with the events.
    StatusOf<std::string> write_line(std::string_view text);

private:
    const int fd_;
    std::mutex mutex_;
};

}  // namespace tovrin::app
