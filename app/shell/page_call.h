// PageCall: one call of the page as the shell hands it to the application's command handler
// (the manager's own commands; the shell answers "plugin:" calls itself and never passes them on).
//
// The handler runs on the main thread. Returning true means it took the call: it has answered,
// or moved the responder into whatever answers later (from any thread). Returning false means the
// name is not a command; the shell then answers "Command {} not found" with the name as sent.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/shell/call_responder.h"

namespace tovrin::shell {

struct PageCall {
    std::string name;             // exactly as the page sent it
    nlohmann::ordered_json args;  // normally an object of the arguments under camelCase keys
    CallResponder responder;
};

using CommandHandler = std::function<bool(PageCall& call)>;

}  // namespace tovrin::shell
