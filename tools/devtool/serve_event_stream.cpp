/*
 * Copies each event, as server-sent event text, into the queue of every stream open at that
 * moment; a reader then drains its own stream with next. deliver takes the sink's lock first and
 * each stream's lock inside it, so code holding a stream's lock must not call the sink.
 */
#include "tools/devtool/serve_event_stream.h"

#include <algorithm>

#include "core/json/json.h"

namespace tovrin::devtool {

std::optional<std::string> EventStream::next(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    // The predicate covers messages queued before the wait and spurious wake-ups; nothing is
    // returned only on a time-out.
    if (!arrived_.wait_for(lock, wait, [this] { return !messages_.empty(); })) return std::nullopt;
    std::string message = std::move(messages_.front());
    messages_.pop_front();
    return message;
}

void EventStream::push(std::string message) {
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(message));
    }
    arrived_.notify_one();
}

StatusOf<std::string> ServeEventSink::deliver(std::string_view event,
                                              const nlohmann::ordered_json& payload) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = std::string(event);
    line["payload"] = payload;
    // Compact JSON has no line breaks, so the whole event is one data line.
    const std::string message = "data: " + json::write_compact(line) + "\n\n";
    std::lock_guard lock(mutex_);
    for (const auto& stream : streams_) stream->push(message);
    return ok_status;
}

std::shared_ptr<EventStream> ServeEventSink::open_stream() {
    auto stream = std::make_shared<EventStream>();
    // Queued before the stream is listed, so it precedes any event; a line starting with a colon
    // is a comment that browsers ignore.
    stream->push(": open\n\n");
    std::lock_guard lock(mutex_);
    streams_.push_back(stream);
    return stream;
}

void ServeEventSink::close_stream(const std::shared_ptr<EventStream>& stream) {
    std::lock_guard lock(mutex_);
    streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
}

}  // namespace tovrin::devtool
