// What a command reaches through the web view its call came from: the application handle and
// the one AppState.
//
// AppHandle is the running application as commands see it: the package information, the way
// out for events (the event sink, with the event table the setup step mounts once) and the
// opener of files, folders and links. The shell builds one per process with its own opener and
// shares it with every call; the devtool builds a headless one whose opener refuses.
//
// CommandContext pairs the handle with the shared AppState. The state is only declared here, so
// this mechanism does not depend on what the state holds; a command that declares it receives
// the one instance. The context is fixed once built and read from any thread without a lock.
// The handle's event table sits behind a reader-writer lock: written once by mounting, read by
// every emit.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/bridge/events_sink.h"
#include "app/bridge/events_table.h"
#include "core/result.h"

namespace tovrin::app {

struct AppState;

// Opening with the desktop's default handlers. Each call blocks its thread briefly (a D-Bus round
// trip at most) and reports success or the desktop's reason for the failure in readable words;
// any thread.
class Opener {
public:
    virtual ~Opener() = default;
    // A folder in the file manager, a file in its default program.
    virtual StatusOf<std::string> open_path(const std::filesystem::path& path) = 0;
    // A link in the default browser.
    virtual StatusOf<std::string> open_url(std::string_view url) = 0;
    // The file manager showing `path` selected in its folder.
    virtual StatusOf<std::string> reveal_path(const std::filesystem::path& path) = 0;
};

// The reason every call of the refusing opener fails with.
inline constexpr std::string_view no_desktop_opener_text =
    "nothing can be opened without the manager's window";

// The opener of a run without a desktop shell (the devtool, tests): it opens nothing and every
// call fails with no_desktop_opener_text.
std::shared_ptr<Opener> refusing_opener();

struct PackageInfo {
    std::string name;     // the product name, "Tovrin"
    std::string version;  // dotted, "3.0.2"
};

class AppHandle {
public:
    // A null `opener` is the refusing one.
    AppHandle(PackageInfo package, std::shared_ptr<EventSink> events,
              std::shared_ptr<Opener> opener = nullptr);

    const PackageInfo& package() const { return package_; }

    // The opener the handle was built with; shared by every call, any thread.
    Opener& opener() const { return *opener_; }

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
    const std::shared_ptr<Opener> opener_;
    mutable std::shared_mutex table_lock_;
    std::optional<EventTable> table_;
};

struct CommandContext {
    std::shared_ptr<AppHandle> app;   // never null
    std::shared_ptr<AppState> state;  // null only when start-up never registered the state
};

}  // namespace tovrin::app
