// CommandBinding: one command as the page's generated bindings see it (its name, documentation,
// arguments and what it gives back). Each command's declaration produces one; the bindings export
// turns them into ui/src/bindings.ts. Plain values.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/describe/data_type.h"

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

}  // namespace tovrin::app
