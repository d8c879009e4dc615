/*
 * Builds a table from command name to command once, then routes calls through it. Quick commands
 * run on the caller's thread, the others as tasks on the pool given at construction. Log level
 * lookups read the same table, so both agree on which names are known.
 */
#include "app/bridge/dispatcher.h"

#include <cassert>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "app/bridge/command_failure.h"
#include "app/bridge/command_runtime.h"
#include "app/logging/log.h"
#include "core/text/echo.h"

namespace tovrin::app {

Dispatcher::Dispatcher(std::vector<Command> commands, WorkerPool& tasks) : tasks_(tasks) {
    for (auto& command : commands) {
        // The position stored is the vector's size before the push below: 0 for the first command,
        // 1 for the second. The name is copied here because the command is moved from two steps
        // later.
        const bool added = by_name_.emplace(command.name, commands_.size()).second;
        assert(added && "command names are unique");
        (void)added;
        commands_.push_back(std::make_shared<const Command>(std::move(command)));
    }
}

bool Dispatcher::dispatch_command(CommandCall&& call) const {
    const auto found = by_name_.find(call.name);
    if (found == by_name_.end()) return false;
    const auto& command = commands_[found->second];
    if (command->runs == Runs::quick) {
        command->run(std::move(call));
        return true;
    }
    try {
        // By the time post can throw, the call has already been moved into the task, so the
        // handler below takes the name from the command instead.
        tasks_.post([command, call = std::move(call)]() mutable { command->run(std::move(call)); });
    } catch (...) {
        // The task went unrun, and its responder answered the call as it went.
        try {
            log::error(bridge_target, "Command {} could not be started: {}", command->name,
                       blocking_detail::current_failure());
        } catch (...) {
            // Not even the line fits into memory.
        }
    }
    return true;
}

std::optional<log::Level> Dispatcher::log_level_of(std::string_view name) const {
    const auto found = by_name_.find(std::string(name));
    if (found == by_name_.end()) return std::nullopt;
    return commands_[found->second]->log_level;
}

std::string unknown_command_text(std::string_view name) {
    return fmt::format("Command {} not found", echoed(name));
}

void reject_unknown_command(CommandCall& call) {
    call.responder.reject(unknown_command_text(call.name));
}

}  // namespace tovrin::app
