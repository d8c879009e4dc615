// The event sink of the window: every event goes to the page's listeners of its name through the
// shell (posted to the main loop, in the order each thread delivered them). Delivery never fails
// here; an event nobody listens to is dropped by the shell. Any thread.
#pragma once

#include "app/bridge/events_sink.h"
#include "app/shell/shell_services.h"

namespace tovrin::shell {

class ShellEventSink final : public app::EventSink {
public:
    explicit ShellEventSink(ShellServices& shell) : shell_(shell) {}

    StatusOf<std::string> deliver(std::string_view event,
                                  const nlohmann::ordered_json& payload) override {
        shell_.emit(event, payload);
        return ok_status;
    }

private:
    ShellServices& shell_;
};

}  // namespace tovrin::shell
