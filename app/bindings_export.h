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

#include "core/describe/data_type.h"
#include "core/describe/type_collection.h"

namespace tovrin::app {

// What a command gives back, as its binding sees it.
enum class CommandResultKind {
    None,          // no result declared: the binding resolves to nothing
    Value,         // a value that cannot fail: the binding resolves to it
    ValueOrError,  // the binding resolves to a CommandResult with the value or the error
};

// One command as the page's bindings see it.
struct CommandBinding {
    std::string
        name;  // snake_case, as the dispatcher knows it; the binding is its lower camel case
    // As stored: each line keeps the blank that followed the comment marker; lines joined by "\n".
    std::string doc;
    // In declaration order, snake_case names; the page sends them under their lower camel case.
    std::vector<std::pair<std::string, DataType>> arguments;
    CommandResultKind result = CommandResultKind::None;
    DataType value;  // Value and ValueOrError; the unit tuple for "nothing" (null)
    DataType error;  // ValueOrError
};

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
