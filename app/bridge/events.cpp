/*
 * Registers the page events at start-up and sends them later. Registration and sending meet in the
 * type id computed by payload_id: add_event stores it beside the event name, and emit_typed uses
 * it to find that name again in the application handle. The table from register_app_events must
 * therefore be mounted before the first emit.
 */
#include "app/bridge/events.h"

#include <fmt/format.h>

#include "app/logging/crash_hook.h"
#include "core/describe/json.h"
#include "core/describe/register.h"

namespace tovrin::app {

namespace {

template <class Payload>
constexpr TypeId payload_id() {
    // The id comes from the name in the payload's description, not from the C++ type itself, so
    // changing that name changes the id on both the registering and the emitting side.
    return type_id_for(describe<Payload>.name.name);
}

template <class Payload>
void add_event(EventTable& table, TypeCollection& types) {
    data_type_of<Payload>(types);
    const auto added = table.add(event_name_of<Payload>, payload_id<Payload>());
    // A clash of event names is a mistake in the program rather than a runtime condition, so
    // start-up ends here instead of going on with an incomplete table.
    if (!added) log::crash(added.error());
}

template <class Payload>
StatusOf<std::string> emit_typed(const AppHandle& app, const Payload& payload) {
    const auto name = app.event_name_for(payload_id<Payload>());
    // The name is dereferenced right after this check, which relies on log::crash not returning.
    if (!name) log::crash(fmt::format("Event {} not found in registry!", event_name_of<Payload>));
    return app.deliver_event(*name, to_json(payload));
}

}  // namespace

EventTable register_app_events(TypeCollection& types) {
    EventTable table;
    add_event<ModsChanged>(table, types);
    add_event<UpdateProgress>(table, types);
    add_event<ModlistProgress>(table, types);
    add_event<BackupProgress>(table, types);
    add_event<LaunchProgress>(table, types);
    return table;
}

StatusOf<std::string> emit_event(const AppHandle& app, const ModsChanged& payload) {
    return emit_typed(app, payload);
}
StatusOf<std::string> emit_event(const AppHandle& app, const UpdateProgress& payload) {
    return emit_typed(app, payload);
}
StatusOf<std::string> emit_event(const AppHandle& app, const ModlistProgress& payload) {
    return emit_typed(app, payload);
}
StatusOf<std::string> emit_event(const AppHandle& app, const BackupProgress& payload) {
    return emit_typed(app, payload);
}
StatusOf<std::string> emit_event(const AppHandle& app, const LaunchProgress& payload) {
    return emit_typed(app, payload);
}

StatusOf<std::string> emit_backup_progress(const AppHandle& app, const BackupProgress& payload) {
    return emit_event(app, payload);
}
StatusOf<std::string> emit_launch_progress(const AppHandle& app, const LaunchProgress& payload) {
    return emit_event(app, payload);
}
StatusOf<std::string> emit_modlist_progress(const AppHandle& app, const ModlistProgress& payload) {
    return emit_event(app, payload);
}

void emit_update_progress(const AppHandle& app, std::string_view key, UpdateStage stage,
                          std::optional<double> percent, std::optional<std::string> message) {
    // Filled by position, so the order must match the fields of UpdateProgress. The key is copied,
    // since the caller's view need not outlive this call.
    UpdateProgress payload{std::string(key), stage, percent, std::move(message)};
    (void)emit_event(app, payload);
}

}  // namespace tovrin::app
