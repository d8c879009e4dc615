// What becomes of an exception that escapes a command's body (std::bad_alloc from a hostile
// file, a library that throws): the call is answered with the AppError
// "The operation stopped unexpectedly: {}" naming the failure (as run_blocking answers), and the
// log gets an ERROR line "Command {} stopped unexpectedly: {}" (target `tovrin_app::bridge`) with
// the command's name and the failure, so the manager goes on and the next call runs as usual.
//
// Call answer_escaped_exception only inside a catch block. Any thread.
#pragma once

#include <string_view>

#include "app/bridge/command_call.h"

namespace tovrin::app {

inline constexpr std::string_view bridge_target = "tovrin_app::bridge";

// Logs the exception being handled and, when `call` is not answered yet, rejects it with the
// error answer. Never throws.
void answer_escaped_exception(CommandCall& call) noexcept;

}  // namespace tovrin::app
