// load_vote_signals: the community data (per-version report counts and the suggestion index) for
// the Mod DB browser, from the community listing and the whole reports tree, with the signals
// file refreshed by an ETag-conditional read.
//
// One process-wide slot holds the last result with its cache folder, its error and the time of
// the load; its mutex is held for the whole load, requests included, so callers at the same time
// cause one load. A result is reused for 30 minutes, or 5 after a load that met an error, unless
// `force` or the folder changed. Never fails: the first error met travels with the data at hand.
// Any thread; takes no application lock besides cloud_slot (inside cloud_session).
#pragma once

#include <chrono>
#include <functional>

#include "app/state/app_state.h"
#include "core/cloud/vote_signals.h"

namespace tovrin::app {

cloud::VoteSignalsLoad load_vote_signals(AppState& state, bool force = false);

// The clock the slot's age is measured with; tests replace it. Not to be called during a load.
using SignalsClock = std::function<std::chrono::steady_clock::time_point()>;
void set_vote_signals_clock(SignalsClock clock);

}  // namespace tovrin::app
