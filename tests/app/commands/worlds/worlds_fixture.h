// Helpers of the world, backup and launch command tests: a home whose settings name a game folder
// holding the fake game and a data folder with mods, configs, a cache and two saves; a call
// through the manager's dispatcher whose events the test reads.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/state_fixture.h"
#include "core/worlds/world_records.h"
#include "support/fake_game_script.h"

namespace tovrin::app::testing {

namespace fs = std::filesystem;

class WorldsHome : public TempHome {
public:
    WorldsHome() {
        dir().write("data/clientsettings.json", "{\"stringListSettings\":{\"disabledMods\":[]}}");
        dir().write("data/ModConfig/a.json", "{\"x\":1}");
        dir().write("data/Cache/c.bin", "cache");
        dir().write("data/Saves/First World.vcdbs", "first world bytes");
        dir().write("data/Saves/folder save/region", "region");
        fs::create_directories(data_dir() / "Mods");
        game = tovrin::testing::write_fake_game(*this / "game", "Vintagestory");
        Settings settings = default_settings();
        settings.game_directory = (*this / "game").string();
        settings.data_directory = data_dir().string();
        save(settings);
    }

    fs::path data_dir() const { return *this / "data"; }
    fs::path save_path() const { return data_dir() / "Saves" / "First World.vcdbs"; }
    std::string world_id() const { return worlds::world_record_id(save_path()); }
    fs::path world_folder() const {
        return manager_dir() / "World Backups" / world_id();
    }
    fs::path backups_dir() const { return manager_dir() / "Data Folder Backups"; }

    void change_settings(const std::function<void(Settings&)>& change) const {
        Settings settings = saved_settings();
        change(settings);
        save(settings);
    }

    fs::path game;
};

// One call through the handler and dispatcher with events going to `sink`.
inline Reply call_recording(const std::shared_ptr<AppState>& state,
                            const std::shared_ptr<RecordingSink>& sink, std::string name,
                            Json args = Json::object()) {
    auto context = std::make_shared<CommandContext>();
    context->app = mounted_app(sink);
    context->state = state;
    PendingCall pending(std::move(name), std::move(args), context);
    CommandCall taken = pending.take();
    if (!handle_command_call(app_dispatcher(), std::move(taken))) reject_unknown_command(taken);
    return pending.reply();
}

// "step/total stage stepKind" of every launch-progress event without a percent.
inline std::vector<std::string> launch_steps(const std::vector<RecordedEvent>& events) {
    std::vector<std::string> steps;
    for (const RecordedEvent& event : events) {
        if (event.name != "launch-progress" || !event.payload["percent"].is_null()) continue;
        steps.push_back(std::to_string(event.payload["step"].get<int>()) + "/" +
                        std::to_string(event.payload["total"].get<int>()) + " " +
                        event.payload["stage"].get<std::string>() + " " +
                        event.payload["stepKind"].get<std::string>());
    }
    return steps;
}

}  // namespace tovrin::app::testing
