// EventTable: which event name each payload type is sent under, filled once at start-up in the
// order of registration and only read afterwards.
//
// Adding a name that is already present fails with "Another event with name {} is already
// registered!" and changes nothing. Not locked itself: it is built on one thread, and the
// application handle keeps the mounted table behind its own reader-writer lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/describe/data_type.h"
#include "core/result.h"

namespace tovrin::app {

struct EventEntry {
    std::string name;  // kebab-case, e.g. "mods-changed"
    TypeId payload;    // the payload's named type
};

class EventTable {
public:
    StatusOf<std::string> add(std::string_view name, TypeId payload);

    // The name registered for `payload`, or nothing.
    std::optional<std::string> name_of(TypeId payload) const;

    // In the order of registration.
    const std::vector<EventEntry>& entries() const { return entries_; }

private:
    std::vector<EventEntry> entries_;
};

}  // namespace tovrin::app
