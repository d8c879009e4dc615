// The text of ui/src/bindings.ts: the page's `commandBindings` (one function per command, in
// registry order) with `CommandResult` and `unwrapResult`, the `eventBindings` of the back end's
// events, and the TypeScript declaration of every type that crosses the bridge, all generated
// from the back end's declarations so the page and the back end cannot drift apart.
// `tovrin-devtool bindings FILE` writes it; a test fails while the committed file differs.
//
// The command registry feeds it (each command's argument and result types in the collection,
// one CommandBinding per command), and so does the event registration (the payload types, one
// EventBinding per event). Pure functions of their input; any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/bridge/command_binding.h"
#include "core/describe/data_type.h"
#include "core/describe/type_collection.h"

namespace tovrin::app {

// One event as the page's bindings see it: `eventBindings.<key>` subscribes to `name`.
struct EventBinding {
    std::string key;   // the payload type's name in lower camel case, e.g. "modsChanged"
    std::string name;  // the event name, e.g. "mods-changed"
    DataType payload;
};

struct BindingsSource {
    TypeCollection types;                  // every named type the page sees
    std::vector<CommandBinding> commands;  // in registry order
    std::vector<EventBinding> events;      // in any order; the page's map is sorted by key
};

// The command that regenerates the committed file, as a developer runs it from the checkout.
inline constexpr const char* kBindingsCommand = "build/tovrin-devtool bindings ui/src/bindings.ts";

// The commands and types that the page sees in this build.
BindingsSource exported_bindings_source();

// The whole text of bindings.ts for `source`: the header, the command bindings (when there are
// commands), the type declarations sorted by name, then `unwrapResult` (with commands) and the
// event bindings (with events).
std::string render_bindings(const BindingsSource& source);

// render_bindings(exported_bindings_source()).
std::string export_bindings();

}  // namespace tovrin::app
