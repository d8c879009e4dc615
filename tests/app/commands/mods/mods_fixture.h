// Helpers of the installed-mods command tests: a home whose data folder is where detection looks
// on Linux (~/.config/VintagestoryData, with its Mods folder), real zip mods written into it, a
// dispatcher of the installed-mods commands, and a sink that lets a test wait for events.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/bridge/command_handler.h"
#include "app/bridge/command_runtime.h"
#include "app/bridge/dispatcher.h"
#include "app/commands/mods/mods_commands.h"
#include "app/state/state_fixture.h"
#include "core/mods/zip_builder.h"

namespace tovrin::app::testing {

namespace fs = std::filesystem;

// A manifest of one mod, with optional dependencies as a JSON object text.
inline std::string manifest_of(const std::string& id, const std::string& version,
                               const std::string& dependencies = "{}") {
    return R"({"type":"code","modid":")" + id + R"(","name":"Mod )" + id + R"(","version":")" +
           version + R"(","dependencies":)" + dependencies + "}";
}

// Writes `text` at `path`, creating its folders.
inline void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

class ModsHome : public TempHome {
public:
    ModsHome() { fs::create_directories(mods_dir()); }

    fs::path data_dir() const { return *folders().roaming_app_data / "VintagestoryData"; }
    fs::path mods_dir() const { return data_dir() / "Mods"; }
    fs::path client_settings() const { return data_dir() / "clientsettings.json"; }

    // A zip mod in Mods (or `folder`) with a manifest and, when `icon` is given, a modicon.png.
    fs::path add_zip_mod(const std::string& file_name, const std::string& id,
                         const std::string& version, const std::string& icon = "") const {
        return add_zip_mod_in(mods_dir(), file_name, id, version, icon);
    }
    static fs::path add_zip_mod_in(const fs::path& folder, const std::string& file_name,
                                   const std::string& id, const std::string& version,
                                   const std::string& icon = "") {
        std::vector<mods::testing::ZipEntry> entries = {{"modinfo.json", manifest_of(id, version)}};
        if (!icon.empty()) entries.emplace_back("modicon.png", icon);
        return mods::testing::write_zip(folder / file_name, entries);
    }

    void write_client_settings(const std::string& text) const {
        write_text(client_settings(), text);
    }
};

// A sink that records events and lets a test wait for a number of them.
class WaitingSink final : public EventSink {
public:
    StatusOf<std::string> deliver(std::string_view event, const Json& payload) override {
        std::lock_guard lock(mutex_);
        events_.push_back(RecordedEvent{std::string(event), payload});
        arrived_.notify_all();
        return ok_status;
    }

    // Waits until at least `count` events arrived; false when the hang guard passes first.
    bool wait_for(std::size_t count) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, hang_guard, [&] { return events_.size() >= count; });
    }

    std::vector<RecordedEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<RecordedEvent> events_;
};

// Calls one installed-mods command through a dispatcher of exactly these commands, as the window
// would, and waits for the answer.
inline Reply call_mods_command(
    const std::shared_ptr<AppState>& state, std::string name, Json args = Json::object(),
    std::shared_ptr<EventSink> sink = std::make_shared<RecordingSink>()) {
    static const auto* const dispatcher = [] {
        std::vector<Command> commands = installed_mods_commands();
        for (Command& command : mod_config_commands()) commands.push_back(std::move(command));
        return new Dispatcher(std::move(commands), command_pool());
    }();
    auto context = std::make_shared<CommandContext>();
    context->app = mounted_app(std::move(sink));
    context->state = state;
    PendingCall pending(std::move(name), std::move(args), context);
    CommandCall taken = pending.take();
    if (!handle_command_call(*dispatcher, std::move(taken))) reject_unknown_command(taken);
    return pending.reply();
}

}  // namespace tovrin::app::testing
