#include "app/bridge/command_failure.h"

#include <string>

#include "app/bridge/command_runtime.h"
#include "app/bridge/error.h"
#include "app/logging/log.h"

namespace tovrin::app {

void answer_escaped_exception(CommandCall& call) noexcept {
    try {
        const std::string failure = blocking_detail::current_failure();
        log::error(bridge_target, "Command {} stopped unexpectedly: {}", call.name, failure);
        if (!call.responder.answered())
            call.responder.reject(into_ipc_error(AppError{stopped_unexpectedly_text(failure)}));
    } catch (...) {
        // Out of memory even for the answer: the responder's own destructor still rejects the
        // call with its fallback text, so the page's promise does not hang.
    }
}

}  // namespace tovrin::app
