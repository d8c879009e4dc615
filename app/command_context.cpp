/*
 * Lets commands look up an event's name in the table mounted once, and passes events on to the
 * sink.
 */
#include "app/command_context.h"

#include <mutex>
#include <utility>

namespace tovrin::app {

AppHandle::AppHandle(PackageInfo package, std::shared_ptr<EventSink> events)
    : package_(std::move(package)), events_(std::move(events)) {}

void AppHandle::mount_event_table(EventTable table) {
    std::unique_lock lock(table_lock_);
    // Tested under the exclusive lock, so of two mounts at once only the first stores its table.
    if (!table_) table_ = std::move(table);
}

std::optional<std::string> AppHandle::event_name_for(TypeId payload) const {
    std::shared_lock lock(table_lock_);
    if (!table_) return std::nullopt;
    return table_->name_of(payload);
}

// Takes no table lock, so a slow sink doesn't hold up lookups.
StatusOf<std::string> AppHandle::deliver_event(std::string_view name,
                                               const nlohmann::ordered_json& payload) const {
    return events_->deliver(name, payload);
}

}  // namespace tovrin::app
