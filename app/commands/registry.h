// The command registry: the manager's commands in their fixed order, each declared once in its
// module's file, and what the rest of the program derives from that one list: the registry
// records with the type collection (for the page's bindings) and the dispatcher. The set of
// commands the registry declares is exactly the set the dispatcher accepts.
//
// export_command_types registers, for each command in order, its argument types and then its
// result type; a named type enters the collection on its first use, once, however many commands
// use it. It runs once, on the main thread, at start-up (and in the bindings exporter); the
// records and the collection never change afterwards and need no lock. app_dispatcher is built
// on first use and lives until the process ends.
#pragma once

#include <vector>

#include "app/bridge/command.h"
#include "app/bridge/dispatcher.h"
#include "core/describe/type_collection.h"

namespace tovrin::app {

// Every command of the manager, in registry order.
std::vector<Command> declared_commands();

std::vector<CommandRecord> export_command_types(const std::vector<Command>& commands,
                                                TypeCollection& types);

// export_command_types of declared_commands().
std::vector<CommandRecord> export_command_types(TypeCollection& types);

// The dispatcher of declared_commands(), running tasks on the command pool.
const Dispatcher& app_dispatcher();

}  // namespace tovrin::app
