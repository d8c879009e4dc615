/*
 * Renders a JsonError as one line of text, leaving out the place when it is unknown.
 */
#include <fmt/format.h>

#include "core/json/json.h"

namespace tovrin::json {

std::string JsonError::text() const {
    if (line == 0) return message;
    return fmt::format("{} at line {} column {}", message, line, column);
}

}  // namespace tovrin::json
