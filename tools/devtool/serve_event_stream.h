// The events of `tovrin-devtool serve`, on their way to the page as server-sent events.
//
// ServeEventSink is the back end's EventSink for this run: every event (emitted by a command, sent
// by the page itself, or a scripted file drop) becomes one server-sent-event message,
// `data: {"event":NAME,"payload":PAYLOAD}` followed by a blank line, and is queued for every
// stream that is open at that moment. A stream opened later never sees earlier events, as a
// listener of the window never does. Each stream starts with the comment line ": open", so its
// reader knows from when on it receives events.
//
// Threads: `deliver` from any thread; one mutex serialises deliveries, so every stream gets the
// events in the same order, the order in which they were delivered. Each stream has a lock of its
// own, taken after the sink's; the server thread that writes a stream out waits only on the
// stream's. Queues are not bounded: a stream is read by a test's page, not by a stranger.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/events_sink.h"

namespace tovrin::devtool {

// The messages queued for one open stream, oldest first.
class EventStream {
public:
    // The next message, waiting at most `wait` for one; nothing when none came.
    std::optional<std::string> next(std::chrono::milliseconds wait);

    void push(std::string message);

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::string> messages_;
};

class ServeEventSink final : public app::EventSink {
public:
    StatusOf<std::string> deliver(std::string_view event,
                                  const nlohmann::ordered_json& payload) override;

    // A new stream that receives every event delivered from now on, until it is closed.
    std::shared_ptr<EventStream> open_stream();
    void close_stream(const std::shared_ptr<EventStream>& stream);

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<EventStream>> streams_;
};

}  // namespace tovrin::devtool
