/*
 * Builds the texts that reject a call whose arguments cannot be used, and finds one argument's
 * member in the JSON. The decoder looks a key up first, then wraps the reason for a failure in
 * invalid_args_text; the text for a missing state is sent without that wrapper.
 */
#include "app/bridge/command_arguments.h"

#include <fmt/format.h>

#include "core/text/echo.h"

namespace tovrin::app {

std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reason) {
    // The reason may quote the value received, which can be of any length.
    return fmt::format("invalid args `{}` for command `{}`: {}", echoed(key), echoed(command),
                       echoed(reason));
}

std::string missing_key_reason(std::string_view command, std::string_view key) {
    return fmt::format("command {} missing required key {}", command, key);
}

std::string bytes_payload_reason(std::string_view command, std::string_view key) {
    return fmt::format(
        "command {} expected a value for key {} but the IPC call used a bytes payload", command,
        key);
}

std::string state_never_registered_text(std::string_view command) {
    return fmt::format(
        "command {} needs argument state, but the application state was never registered", command);
}

// The pointer refers into `args`, so it lasts only as long as that value. A member holding null
// still gives a non-null pointer.
const nlohmann::ordered_json* argument_member(const nlohmann::ordered_json& args,
                                              std::string_view key) {
    if (!args.is_object()) return nullptr;
    const auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

}  // namespace tovrin::app
