#include "app/state/vote_signals.h"

namespace tovrin::app {

cloud::VoteSignalsLoad load_vote_signals(AppState&) { return cloud::empty_vote_signals(); }

}  // namespace tovrin::app
