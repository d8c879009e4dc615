// Dispatcher: the single entry through which a call of the page reaches its command.
//
// It finds the command by its name, compared byte for byte (no trimming, no case folding, no
// aliases). A quick command is decoded, run and answered in place, before dispatch returns. Any
// other command is moved, undecoded, into a task of the command pool and dispatch returns at
// once; nothing waits for the task, which answers when it finishes. Every known call is answered
// exactly once: a task that cannot be started (out of memory or threads) answers with the
// responder's unanswered text, and the failure is logged.
//
// An unknown name makes dispatch return false and leaves the call with the caller, unanswered:
// the shell answers it with unknown_command_text (reject_unknown_command does exactly that).
//
// The dispatcher keeps no state beyond its fixed table; it takes no lock, so dispatch may run on
// any thread (the shell delivers calls on its event-loop thread). Tasks run on the pool's
// threads, any number at once, and answer in whatever order they finish.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/bridge/command.h"
#include "app/bridge/command_call.h"
#include "app/logging/level.h"
#include "app/bridge/worker_pool.h"

namespace tovrin::app {

class Dispatcher {
public:
    // `tasks` runs the commands that are not quick.
    Dispatcher(std::vector<Command> commands, WorkerPool& tasks);

    // True when the name is known: the call has then been taken (moved from) and is answered
    // or will be. False for an unknown name: `call` is left as it was.
    bool dispatch_command(CommandCall&& call) const;

    // The level calls of `name` are logged at; nothing for an unknown name.
    std::optional<log::Level> log_level_of(std::string_view name) const;

private:
    // Shared with the tasks, so a task may outlive the dispatcher that started it.
    std::vector<std::shared_ptr<const Command>> commands_;
    std::unordered_map<std::string, std::size_t> by_name_;
    WorkerPool& tasks_;
};

// "Command {} not found", with the name exactly as sent.
std::string unknown_command_text(std::string_view name);

// Rejects `call` with unknown_command_text, as the shell does when dispatch returns false.
void reject_unknown_command(CommandCall& call);

}  // namespace tovrin::app
