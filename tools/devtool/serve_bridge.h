// The bridge of `tovrin-devtool serve`: what one call of the page does, and the scripted file
// drops, over the same command handler and dispatcher as the window.
//
// A call named "plugin:…" is one of the shell's own operations, checked against the window's
// access table as the window's shell checks it ("NAME not allowed") and never handed to the
// command handler: "plugin:event|emit" sends the event to the page's listeners,
// "plugin:dialog|message", "|open" and "|save" take the next scripted dialog answer; any other
// allowed one is rejected with "NAME not available in this shell". Every other call goes to
// the manager's command handler (which logs it), and a name it does not know is rejected with
// that same text, as in the window.
//
// Threads: any; `call` blocks its thread until the command has answered (a task of the command
// pool answers from its own thread). The bridge adds no lock of its own; the dialog script and
// the event sink guard themselves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bridge/command_call.h"
#include "app/bridge/command_context.h"
#include "app/bridge/dispatcher.h"
#include "tools/devtool/serve_dialogs.h"
#include "tools/devtool/serve_event_stream.h"

namespace tovrin::devtool {

class ServeBridge {
public:
    ServeBridge(const app::Dispatcher& dispatcher,
                std::shared_ptr<const app::CommandContext> context,
                std::shared_ptr<ServeEventSink> events, ScriptedDialogs& dialogs);

    // The answer to the call `name` with `args`, once it has come.
    app::Reply call(std::string name, nlohmann::ordered_json args);

    // Sends the page a drop of `paths`, as the window does when files are dropped on it.
    StatusOf<std::string> drop(const std::vector<std::string>& paths);

private:
    app::Reply shell_operation(const std::string& name, const nlohmann::ordered_json& args);
    app::Reply command(std::string name, nlohmann::ordered_json args);

    const app::Dispatcher& dispatcher_;
    const std::shared_ptr<const app::CommandContext> context_;
    const std::shared_ptr<ServeEventSink> events_;
    ScriptedDialogs& dialogs_;
};

}  // namespace tovrin::devtool
