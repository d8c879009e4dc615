// Helpers of the Mod DB command tests: a home with a data folder (ModsHome), a loopback fake Mod
// DB serving release zips (served_mods.h), the state's Mod DB client aimed
// at the fake, and calls through the manager's dispatcher with a sink the test can wait on.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/commands/moddb/served_mods.h"
#include "app/commands/mods/mods_fixture.h"
#include "app/state/moddb_client.h"
#include "core/mods/changes/private_trash.h"
#include "core/mods/zip_builder.h"
#include "tools/devtool/fakes/fake_moddb.h"

namespace tovrin::app::testing {

class ModDbCommands : public ::testing::Test {
protected:
    void SetUp() override {
        tovrin::testing::use_private_trash();
        ASSERT_TRUE(fake.start());
    }

    // The state, its client aimed at the fake (the slot keeps it for moddb_client).
    std::shared_ptr<AppState> make_state(GameProcessProbe probe = no_game) {
        auto state = home.state(std::move(probe));
        auto client = moddb_client_for(*state, fake.base(), "Tovrin/test");
        EXPECT_TRUE(client) << client.error();
        return state;
    }

    fs::path serve_zip(const std::string& file, const std::string& id, const std::string& version,
                       const std::string& dependencies = "{}") {
        return testing::serve_zip(fake, file, id, version, dependencies);
    }
    void serve_record(const std::string& id, int numeric, const std::vector<FakeRelease>& releases) {
        testing::serve_record(fake, id, numeric, releases);
    }
    void serve_mod(const std::string& id, const std::string& version, int numeric = 1,
                   const std::string& dependencies = "{}") {
        testing::serve_mod(fake, id, version, numeric, dependencies);
    }

    Reply call_with(const std::shared_ptr<AppState>& state, std::string name, Json args,
                    const std::shared_ptr<EventSink>& sink) {
        auto context = std::make_shared<CommandContext>();
        context->app = mounted_app(sink);
        context->state = state;
        PendingCall pending(std::move(name), std::move(args), context);
        CommandCall taken = pending.take();
        if (!handle_command_call(app_dispatcher(), std::move(taken)))
            reject_unknown_command(taken);
        return pending.reply();
    }
    Reply call_moddb(const std::shared_ptr<AppState>& state, std::string name,
                     Json args = Json::object()) {
        return call_with(state, std::move(name), std::move(args), sink);
    }

    // The update-progress payloads sent under `key`, as "stage" or "stage percent".
    std::vector<std::string> progress_of(const std::string& key) const {
        std::vector<std::string> stages;
        for (const auto& event : sink->events()) {
            if (event.name != "update-progress" || event.payload["key"] != key) continue;
            std::string line = event.payload["stage"].get<std::string>();
            if (event.payload["percent"].is_number())
                line += " " + std::to_string(event.payload["percent"].get<double>()).substr(0, 3);
            stages.push_back(line);
        }
        return stages;
    }

    fs::path library() const { return home.manager_dir() / "Temp Cache" / "Cached Mods"; }
    fs::path downloads() const { return home.manager_dir() / "Temp Cache" / "tovrin3 Downloads"; }

    static bool empty_or_missing(const fs::path& folder) {
        std::error_code error;
        return !fs::exists(folder, error) || fs::is_empty(folder, error);
    }

    ModsHome home;
    tovrin::testing::TempDir root;
    fakes::FakeModDb fake{root.path()};
    std::shared_ptr<WaitingSink> sink = std::make_shared<WaitingSink>();
};

}  // namespace tovrin::app::testing
