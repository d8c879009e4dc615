// load_vote_signals: the community data (per-version report counts and the suggestion index) for
// the Mod DB browser. Until the community store is read here this hands out empty data and no
// error, so "Suggested for you" shows "No community modlists yet." and the cards no reports.
// Never fails; any thread; takes no lock.
#pragma once

#include "app/state/app_state.h"
#include "core/cloud/vote_signals.h"

namespace tovrin::app {

cloud::VoteSignalsLoad load_vote_signals(AppState& state);

}  // namespace tovrin::app
