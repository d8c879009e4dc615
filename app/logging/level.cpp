/*
 * Maps levels to their printed labels and parses level names through one shared table, so a new
 * level needs a row there to be printed and recognised.
 */
#include "app/logging/level.h"

#include <array>

#include "app/logging/ascii.h"

namespace tovrin::log {

namespace {

struct LevelName {
    Level level;
    std::string_view name;
    std::string_view label;
};

constexpr std::array<LevelName, 5> level_names{{
    {Level::Trace, "trace", "TRACE"},
    {Level::Debug, "debug", "DEBUG"},
    {Level::Info, "info", " INFO"},
    {Level::Warn, "warn", " WARN"},
    {Level::Error, "error", "ERROR"},
}};

}  // namespace

std::string_view level_label(Level level) {
    for (const auto& entry : level_names)
        if (entry.level == level) return entry.label;
    // Reached only for a value without a table row; the text keeps the five-character width of the
    // other labels.
    return "?????";
}

std::optional<Level> parse_level_name(std::string_view name) {
    for (const auto& entry : level_names)
        if (ascii_iequals(name, entry.name)) return entry.level;
    return std::nullopt;
}

}  // namespace tovrin::log
