/*
 * Builds a command context for a run without a window: the application handle comes first, then
 * the event table mounted on it, and last the application state, made from a fresh snapshot of the
 * platform folders.
 */
#include "app/state/command_context_factory.h"

#include <string>
#include <utility>

#include "app/bridge/events.h"
#include "app/config/app_identity.h"
#include "app/config/cloud_configuration.h"
#include "app/state/app_state.h"
#include "core/describe/type_collection.h"
#include "core/platform/platform_folders.h"

namespace tovrin::app {

std::shared_ptr<const CommandContext> make_headless_context(std::shared_ptr<EventSink> events,
                                                            GameProcessProbe probe) {
    auto context = std::make_shared<CommandContext>();
    const PackageDescription package;
    context->app =
        std::make_shared<AppHandle>(PackageInfo{std::string(package.name), package.version.text()},
                                    std::move(events), refusing_opener());
    TypeCollection event_types;  // the types matter only to the page's bindings
    context->app->mount_event_table(register_app_events(event_types));
    context->state = make_app_state(snapshot_platform_folders(), cloud_configuration().current,
                                    cloud_configuration().previous, std::move(probe));
    // The context is filled through a mutable pointer and leaves as a pointer to const, so callers
    // cannot put another handle or state into it.
    return context;
}

}  // namespace tovrin::app
