// Log levels and their fixed five-character labels. Pure values; any thread.
#pragma once

#include <optional>
#include <string_view>

namespace tovrin::log {

// Ordered from the most detailed to the most severe.
enum class Level { Trace, Debug, Info, Warn, Error };

// The label of a line: "TRACE", "DEBUG", " INFO", " WARN" or "ERROR" (right-aligned in five).
std::string_view level_label(Level level);

// The level named by `name` ("trace" … "error"), ignoring ASCII case; nothing for other words.
std::optional<Level> parse_level_name(std::string_view name);

}  // namespace tovrin::log
