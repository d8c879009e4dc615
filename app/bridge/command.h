// Command: one command of the bridge, as its declaration (app/bridge/command_declaration.h) produces
// it: its name, documentation, how it runs, the level its calls are logged at, its entry in the
// registry and the wrapper that runs one call of it.
//
// `record` registers the argument and result types in the collection it is given and returns
// the command's registry record; call it on the thread that builds the registry. `run` decodes
// the arguments of a call, runs the body on the calling thread and answers the call exactly
// once; it may be called from any thread, for several calls at once. A Command is an immutable
// value once declared.
#pragma once

#include <functional>
#include <string>

#include "app/bridge/command_binding.h"
#include "app/bridge/command_call.h"
#include "app/logging/level.h"
#include "core/describe/type_collection.h"

namespace tovrin::app {

// Quick commands run in place on the thread that delivers calls (the window's event loop);
// every other command runs as a task of its own on the command pool.
enum class Runs { quick, task };

// A command's entry in the registry. The arguments never include what the shell injects (the
// application state and the application handle).
struct CommandRecord {
    CommandBinding binding;    // arguments, name, doc and result, as the page's bindings see them
    bool asynchronous = true;  // false for the quick commands
};

struct Command {
    std::string name;  // snake_case, unique in the registry
    std::string doc;   // as stored: each line keeps its leading blank; "" when there is none
    Runs runs = Runs::task;
    log::Level log_level = log::Level::Info;
    std::function<CommandRecord(TypeCollection& types)> record;
    std::function<void(CommandCall call)> run;
};

}  // namespace tovrin::app
