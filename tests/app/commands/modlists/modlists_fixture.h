// Helpers of the modlist command tests: a home with a data folder of real zip mods (ModsHome), a
// loopback fake Mod DB for the installs, the manager folder's stored lists written as files, and
// calls through the manager's own dispatcher whose events a test can read afterwards.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/bridge/bridge_test_support.h"
#include "app/commands/moddb/served_mods.h"
#include "app/commands/mods/mods_fixture.h"
#include "app/commands/registry.h"
#include "app/state/moddb_client.h"
#include "app/state/state_fixture.h"
#include "core/json/json.h"
#include "core/mods/changes/private_trash.h"
#include "support/temp_dir.h"

namespace tovrin::app::testing {

class ModlistsTest : public ::testing::Test {
protected:
    // The state's Mod DB client is aimed at a loopback fake, so no test reaches the real Mod DB;
    // a test serves the releases it installs (served_mods.h).
    void SetUp() override {
        tovrin::testing::use_private_trash();
        ASSERT_TRUE(moddb.start());
        auto client = moddb_client_for(*state, moddb.base(), "Tovrin/test");
        ASSERT_TRUE(client) << client.error();
    }

    // One call through the manager's dispatcher; its events land in `sink`.
    Reply call_command(const std::string& name, Json args = Json::object()) {
        auto context = std::make_shared<CommandContext>();
        context->app = mounted_app(sink);
        context->state = state;
        PendingCall pending(name, std::move(args), context);
        CommandCall taken = pending.take();
        if (!handle_command_call(app_dispatcher(), std::move(taken))) reject_unknown_command(taken);
        return pending.reply();
    }

    // The value of a call that must succeed.
    Json ok(const std::string& name, Json args = Json::object()) {
        const Reply reply = call_command(name, std::move(args));
        EXPECT_TRUE(reply.ok) << name << ": " << reply.value.dump();
        return reply.value;
    }

    // The message of a call that must fail.
    std::string refused(const std::string& name, Json args = Json::object()) {
        const Reply reply = call_command(name, std::move(args));
        EXPECT_FALSE(reply.ok) << name << ": " << reply.value.dump();
        return error_message_of(reply);
    }

    fs::path manager() const { return home.manager_dir(); }
    fs::path modlists() const { return manager() / "Modlists"; }
    fs::path backups() const { return manager() / "Backups"; }

    // Writes a stored list file under the manager folder.
    fs::path store(const std::string& relative, const std::string& text) const {
        const auto path = manager() / relative;
        write_text(path, text);
        return path;
    }

    Json read_json(const fs::path& path) const {
        return Json::parse(tovrin::testing::read_file(path));
    }

    Json disabled_mods() const {
        return read_json(home.client_settings())["stringListSettings"]["disabledMods"];
    }

    // The stored file names of a folder, sorted.
    static std::vector<std::string> files_in(const fs::path& folder) {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<RecordedEvent> events(const std::string& name) const {
        std::vector<RecordedEvent> matching;
        for (auto& event : sink->events())
            if (event.name == name) matching.push_back(event);
        return matching;
    }

    ModsHome home;
    tovrin::testing::TempDir moddb_root;
    fakes::FakeModDb moddb{moddb_root.path()};
    std::shared_ptr<AppState> state = home.state();
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
};

}  // namespace tovrin::app::testing
