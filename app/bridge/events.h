// The typed events: their registration at start-up and the emit operation with its wrappers.
//
// register_app_events adds the five events to a new EventTable in their fixed order
// ("mods-changed", "update-progress", "modlist-progress", "backup-progress", "launch-progress")
// and their payload types to the type collection; the setup step mounts the table in the
// application handle before anything can emit.
//
// emit_event looks the payload's event name up in the mounted table (a payload type that was
// never registered is a programming error: the process stops with "Event {} not found in
// registry!"), writes the payload as JSON and hands it to the handle's sink without waiting for
// the page. Events carry no sequence number and are not kept: a listener that subscribes later
// never sees earlier events. Senders treat events as advisory; a failed emit never fails the
// work it reports on.
//
// Threads: any; emits from one thread reach the sink in the order they were made.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/bridge/command_context.h"
#include "app/bridge/events_payloads.h"
#include "core/describe/type_collection.h"
#include "core/result.h"

namespace tovrin::app {

EventTable register_app_events(TypeCollection& types);

StatusOf<std::string> emit_event(const AppHandle& app, const ModsChanged& payload);
StatusOf<std::string> emit_event(const AppHandle& app, const UpdateProgress& payload);
StatusOf<std::string> emit_event(const AppHandle& app, const ModlistProgress& payload);
StatusOf<std::string> emit_event(const AppHandle& app, const BackupProgress& payload);
StatusOf<std::string> emit_event(const AppHandle& app, const LaunchProgress& payload);

StatusOf<std::string> emit_backup_progress(const AppHandle& app, const BackupProgress& payload);
StatusOf<std::string> emit_launch_progress(const AppHandle& app, const LaunchProgress& payload);
StatusOf<std::string> emit_modlist_progress(const AppHandle& app, const ModlistProgress& payload);

// Sends "update-progress" for `key`; an error of the emit is dropped here.
void emit_update_progress(const AppHandle& app, std::string_view key, UpdateStage stage,
                          std::optional<double> percent, std::optional<std::string> message);

}  // namespace tovrin::app
