// The command context of a headless run (the devtool's `call` and `serve`): an application handle
// whose events go to `events`, with the five events registered and their table mounted and an
// opener that opens nothing (every open or reveal fails with its refusal text), and the
// application state of this process, built as start-up builds it: a snapshot of the platform
// folders from the usual environment (HOME and the XDG_* folders), every cache and slot empty,
// and `probe` as its game check. The cloud projects come from the build's configuration.
//
// This is the one place that builds a headless context, so the devtool runs commands exactly as
// the window would, apart from the sink and the opener. Call it once per run, on the main thread.
#pragma once

#include <memory>

#include "app/bridge/command_context.h"
#include "app/bridge/events_sink.h"
#include "core/platform/game_running.h"

namespace tovrin::app {

std::shared_ptr<const CommandContext> make_headless_context(std::shared_ptr<EventSink> events,
                                                            GameProcessProbe probe);

}  // namespace tovrin::app
