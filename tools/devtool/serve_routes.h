// The HTTP side of `tovrin-devtool serve`: its routes, over the access rules, the bridge, the
// event sink and the embedded page.
//
//   every request          Host, Origin and (where needed) the token checked from the headers
//                          before any body is read (serve_access.h); 403 when refused, 413 for
//                          a body over 16 MiB; one request per connection
//   POST /ipc/<command>    token; body: the arguments as JSON (empty means {}); answer: the
//                          shell's envelope as application/json; 400 when the body is no JSON
//   GET  /events           token (in the query, as EventSource sends it); the events as
//                          server-sent events, in the order they were delivered
//   POST /__test/drop      token; body {"paths":[…]}: the page receives a file drop of these
//                          paths; 204, or 400 when the body has another shape
//   GET  /icon/<key>       token (in the query, as the shim's image addresses carry it); the
//                          installed mod's icon through the icon protocol (icon_protocol.h),
//                          which the shim maps the page's tovrin://localhost/icon/… addresses onto
//   GET  /…                the embedded page (serve_page.h); documents need the token, since
//                          the shim in them carries it; 404 for a path that names no file
//
// The server's threads run the handlers; a call's handler waits for the command's answer, and
// an event stream's handler holds its thread for as long as the stream is open. The objects
// passed in must outlive the server.
#pragma once

#include <httplib.h>

#include "app/config/embedded_files.h"
#include "app/shell/icon_protocol.h"
#include "tools/devtool/serve_access.h"
#include "tools/devtool/serve_bridge.h"
#include "tools/devtool/serve_event_stream.h"

namespace tovrin::devtool {

void add_serve_routes(httplib::Server& server, const ServeAccess& access, ServeBridge& bridge,
                      const app::IconLookup& icons,
                      ServeEventSink& events, const app::EmbeddedFiles& page);

}  // namespace tovrin::devtool
