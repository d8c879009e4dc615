/*
 * Keeps event names and payload ids as pairs in a plain list, searched from the front.
 */
#include "app/bridge/events_table.h"

#include <fmt/format.h>

namespace tovrin::app {

StatusOf<std::string> EventTable::add(std::string_view name, TypeId payload) {
    for (const auto& entry : entries_) {
        if (entry.name == name) {
            return Err{fmt::format("Another event with name {} is already registered!", name)};
        }
    }
    entries_.push_back(EventEntry{std::string(name), payload});
    return ok_status;
}

std::optional<std::string> EventTable::name_of(TypeId payload) const {
    for (const auto& entry : entries_) {
        // The first match wins. Since add compares names only, a payload id registered under two
        // names resolves to the earlier one.
        if (entry.payload == payload) return entry.name;
    }
    return std::nullopt;
}

}  // namespace tovrin::app
