// EventSink: where events leave the back end. The desktop shell's sink hands each event to the
// page's listeners of that name (posted to the window's main loop); the devtool's sink prints
// one line per event. An event that no listener waits for is delivered all the same and lost.
//
// Threads: `deliver` is called from any thread, at any time, also from several at once. A sink
// keeps the events of one thread in the order they were delivered and never blocks on the page.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tovrin::app {

class EventSink {
public:
    virtual ~EventSink() = default;

    // Sends `payload` under `event`; fails with the sink's own text when it cannot.
    virtual StatusOf<std::string> deliver(std::string_view event,
                                          const nlohmann::ordered_json& payload) = 0;
};

}  // namespace tovrin::app
