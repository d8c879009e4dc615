// The page's side of `tovrin-devtool serve`: the script that defines `window.__TOVRIN_SHELL__`
// (invoke, listen, emit, dialogs, onDragDrop: the `TovrinShell` interface the front end programs
// against) over plain HTTP, so the same page bundle runs in a browser against the real back end.
//
// A call is `POST /ipc/<command>` (the name percent-encoded) with the arguments as the JSON body
// and the run's token in the token header; the answer is the shell's envelope, {"ok":true,
// "value":…} or {"ok":false,"error":…}, which the script turns into the resolved value or a
// rejection with the error value itself (an AppError's plain {message} object, or the
// bridge's plain text), never an `Error`: an `Error` means the channel itself failed. Events come
// from one EventSource on `/events`; `listen` resolves once that stream is open, so an event sent
// after it resolves reaches the handler. Dialogs and file drops travel as they do in the window:
// "plugin:dialog|…" calls and "tovrin://drag-drop" events.
//
// Pure text building; any thread.
#pragma once

#include <string>
#include <string_view>

namespace tovrin::devtool {

// The script for this run; `token` must be the run's token (hexadecimal digits).
std::string serve_shim_script(std::string_view token);

}  // namespace tovrin::devtool
