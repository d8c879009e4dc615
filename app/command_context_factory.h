// The command context of a headless run (the devtool's `call`): an application handle whose
// events go to `events`, with the five events registered and their table mounted, and the
// application state of this process.
//
// This is the one place that builds a headless context, so the devtool runs commands exactly as
// the window would, apart from the sink. The application state is left unset until the state is
// built from the usual environment (HOME and the XDG_* folders) here; until then a command that
// declares the state is rejected as the bridge rejects a call without a registered state.
// Call it once per run, on the main thread.
#pragma once

#include <memory>

#include "app/command_context.h"
#include "app/events_sink.h"

namespace tovrin::app {

std::shared_ptr<const CommandContext> make_headless_context(std::shared_ptr<EventSink> events);

}  // namespace tovrin::app
