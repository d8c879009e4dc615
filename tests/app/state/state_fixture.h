// Helpers of the application-state and command tests: a home folder of its own with the platform
// folders a Linux user would have there, the application state over it (with a game probe that
// finds no game unless a test gives another), and a call through the manager's own dispatcher.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/bridge/bridge_test_support.h"
#include "app/bridge/command_handler.h"
#include "app/commands/registry.h"
#include "app/state/app_state.h"
#include "core/platform/platform_folders.h"
#include "core/settings/settings_file.h"
#include "support/temp_dir.h"

namespace tovrin::app::testing {

inline std::optional<RunningGame> no_game() { return std::nullopt; }

// A temporary home: HOME, ~/.config and ~/.local/share, as the snapshot reads them on Linux.
class TempHome {
public:
    TempHome() {
        std::filesystem::create_directories(folders_.roaming_app_data.value());
        std::filesystem::create_directories(folders_.local_app_data.value());
    }

    const tovrin::testing::TempDir& dir() const { return dir_; }
    std::filesystem::path operator/(std::string_view relative) const { return dir_ / relative; }
    const PlatformFolders& folders() const { return folders_; }

    std::filesystem::path manager_dir() const { return *folders_.local_app_data / "tovrin"; }
    std::filesystem::path settings_file() const { return settings_file_path(manager_dir()); }
    // The settings file's bytes; empty when there is none.
    std::string settings_text() const { return tovrin::testing::read_file(settings_file()); }
    Settings saved_settings() const { return load_settings(manager_dir()).value(); }

    // Writes `settings` as the settings file.
    void save(const Settings& settings) const { (void)save_settings(manager_dir(), settings); }

    std::shared_ptr<AppState> state(GameProcessProbe probe = no_game) const {
        return std::make_shared<AppState>(folders_, cloud::CloudProjectConfig{},
                                          cloud::CloudProjectConfig{}, std::move(probe));
    }

private:
    static PlatformFolders folders_for(const std::filesystem::path& home) {
        PlatformFolders folders;
        folders.home = home;
        folders.roaming_app_data = home / ".config";
        folders.local_app_data = home / ".local" / "share";
        folders.current_dir = home;
        folders.os = Os::Linux;
        return folders;
    }

    tovrin::testing::TempDir dir_;
    PlatformFolders folders_ = folders_for(dir_.path());
};

// Runs one call through the command handler and the manager's dispatcher, as the window would,
// and waits for its answer (an unknown name is answered as the shell answers it).
inline Reply call(const std::shared_ptr<AppState>& state, std::string name,
                  Json args = Json::object()) {
    auto context = std::make_shared<CommandContext>();
    context->app = mounted_app(std::make_shared<RecordingSink>());
    context->state = state;
    PendingCall pending(std::move(name), std::move(args), context);
    CommandCall taken = pending.take();
    if (!handle_command_call(app_dispatcher(), std::move(taken))) reject_unknown_command(taken);
    return pending.reply();
}

// The error message of a refused call; empty when the call succeeded or was refused otherwise.
inline std::string error_message_of(const Reply& reply) {
    if (reply.ok) return "";
    if (reply.value.is_string()) return reply.value.get<std::string>();
    if (reply.value.is_object() && reply.value.contains("message"))
        return reply.value["message"].get<std::string>();
    return "";
}

}  // namespace tovrin::app::testing
