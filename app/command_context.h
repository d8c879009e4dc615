// What a command reaches through the web view its call came from: the application handle and
// the one AppState.
//
// AppHandle is the running application as commands see it: the package information, and the
// way out for events (the event sink, with the event table the setup step mounts once). The
// shell builds one per process and shares it with every call; the devtool builds a headless one.
//
// CommandContext pairs the handle with the shared AppState. The state is only declared here, so
// this mechanism does not depend on what the state holds; a command that declares it receives
// the one instance. The context is fixed once built and read from any thread without a lock.
// The handle's event table sits behind a reader-writer lock: written once by mounting, read by
// every emit.
#pragma once

#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/events_sink.h"
#include "app/events_table.h"
#include "core/result.h"

namespace tovrin::app {

struct AppState;

struct PackageInfo {
    std::string name;     // the product name, "Tovrin"
    std::string version;  // dotted, "3.0.2"
};

class AppHandle {
public:
    AppHandle(PackageInfo package, std::shared_ptr<EventSink> events);

    const PackageInfo& package() const { return package_; }

    // Makes `table` the event table, when none is mounted yet; a later table changes nothing.
    void mount_event_table(EventTable table);

    // The name `payload` was registered under in the mounted table; nothing when no table is
    // mounted or the type was never registered.
    std::optional<std::string> event_name_for(TypeId payload) const;

    // Hands one event to the sink.
    StatusOf<std::string> deliver_event(std::string_view name,
                                        const nlohmann::ordered_json& payload) const;

private:
    const PackageInfo package_;
    const std::shared_ptr<EventSink> events_;
    mutable std::shared_mutex table_lock_;
    std::optional<EventTable> table_;
};

struct CommandContext {
    std::shared_ptr<AppHandle> app;   // never null
    std::shared_ptr<AppState> state;  // null only when start-up never registered the state
};

}  // namespace tovrin::app
