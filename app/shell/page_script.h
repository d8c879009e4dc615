// The page's side of the shell: the user script that the web view runs in the top frame of our
// own origin before any script of the page, defining `window.__TOVRIN_SHELL__` (invoke, listen,
// emit, dialogs, onDragDrop; the `TovrinShell` interface the front end programs against).
//
// Calls travel as one JSON text per call through the script message handler "tovrin" and carry
// the per-run call token, which only this script knows; the answer is an envelope text that the
// script turns into the resolved value or a rejection with the plain error value (never an
// `Error`, which is kept for failures of the channel itself). Events arrive through
// `event_delivery_script`. With `take_over_links`, clicks that would open a web link in a new
// window go to the command `open_url` instead. Pure text building; any thread.
#pragma once

#include <string>
#include <string_view>

namespace tovrin::shell {

inline constexpr std::string_view message_handler_name = "tovrin";
inline constexpr std::string_view drag_drop_event_name = "tovrin://drag-drop";

// A fresh random call token (32 lower-case hexadecimal digits).
std::string new_call_token();

// The JavaScript that builds the `dialogs` and `shell` objects over a transport's `call` and
// `listen` functions, which must be in scope; shared by every page-side shell (the window's user
// script, the test server's shim).
std::string shell_object_script();

// The user script for this run.
std::string page_shell_script(std::string_view call_token, bool take_over_links);

// JavaScript that hands one event to the page's listeners. `payload_json` must be JSON text.
std::string event_delivery_script(std::string_view name, std::string_view payload_json);

}  // namespace tovrin::shell
