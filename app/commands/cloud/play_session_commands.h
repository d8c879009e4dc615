// `check_play_sessions` and `answer_play_sessions`: the prompt asking how the mods of recent long
// play sessions worked. The scan reads the settings snapshot and the logs without a lock, then
// writes through commit_settings (settings_lock), folding its new starts into the modUsage read
// under that lock, so an answer given meanwhile is kept. The answer holds settings_lock for its
// whole read-modify-write (commit_settings). Blocking file work; task commands.
#pragma once

#include <string>
#include <vector>

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/result.h"
#include "core/sessions/usage_prompt.h"

namespace tovrin::app {

Result<sessions::UsagePrompt, AppError> check_play_sessions(AppState& state);
Result<Ok, AppError> answer_play_sessions(AppState& state,
                                          std::vector<std::string> keys, bool stop);

Command check_play_sessions_command();
Command answer_play_sessions_command();

}  // namespace tovrin::app
