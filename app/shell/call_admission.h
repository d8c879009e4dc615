// Which messages of the page the bridge heeds: a JSON text carrying this run's call token, sent
// while the web view shows our own origin, naming a command. Everything else is refused; the
// reason is for the log, the page only hears that the call did not come from the manager's page.
//
// Pure functions (GLib's URI parser aside); any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tovrin::shell {

// Our own origin: the scheme "tovrin" and the host "localhost" (letter case ignored), with no
// port and no user info. False for null and for what does not parse.
bool is_own_origin_uri(const char* uri);

struct AdmittedCall {
    std::string name;             // exactly as the page sent it
    nlohmann::ordered_json args;  // the message's "args", an empty object when absent
};

// The call in `message` (its text; none when the page sent something else), or why it is refused:
// "the message is not a text", "it carries no valid call token", "the window does not show the
// manager's page" (`page_uri` is what the web view shows), "it names no command".
Result<AdmittedCall, std::string> admit_page_message(const std::optional<std::string>& message,
                                                     std::string_view call_token,
                                                     const char* page_uri);

}  // namespace tovrin::shell
