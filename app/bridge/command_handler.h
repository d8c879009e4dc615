// The command handler the shell calls for every call of the page: the command-call log line
// ("Command {} {}", at the level the command is declared with; INFO for an unknown name), then
// the dispatcher, whose answer it returns unchanged. A false return leaves the call with the
// shell, which rejects it with "Command {} not found" (reject_unknown_command).
//
// Any thread; it adds no lock or state to the dispatcher's.
#pragma once

#include "app/bridge/command_call.h"
#include "app/bridge/dispatcher.h"

namespace tovrin::app {

bool handle_command_call(const Dispatcher& dispatcher, CommandCall&& call);

}  // namespace tovrin::app
