/*
 * Logs each page call and then passes it to the dispatcher; the log line must come first, since
 * dispatching may move the call's contents away.
 */
#include "app/bridge/command_handler.h"

#include <utility>
#include <variant>

#include "app/logging/invoke_log.h"

namespace tovrin::app {

bool handle_command_call(const Dispatcher& dispatcher, CommandCall&& call) {
    const log::Level level =
        dispatcher.log_level_of(call.name).value_or(log::invoke_log_level(call.name));
    // Raw arguments are logged by byte count only, never by content.
    if (const auto* bytes = std::get_if<RawBytes>(&call.args)) {
        log::log_invoke_raw(call.name, bytes->size(), level);
    } else {
        log::log_invoke(call.name, std::get<nlohmann::ordered_json>(call.args), level);
    }
    return dispatcher.dispatch_command(std::move(call));
}

}  // namespace tovrin::app
