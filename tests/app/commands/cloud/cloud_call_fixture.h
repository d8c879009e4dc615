// The fixture of the cloud command tests: a home of their own with the game's client settings,
// the cloud variables pointing at a fake-cloud, and `tovrin-devtool call` run as a real process.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/environment/pe_fixture.h"
#include "core/json/json.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "tools/devtool/fakes/fake_cloud.h"

namespace tovrin::app::testing {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class CloudCommands : public ::testing::Test {
protected:
    CloudCommands() {
        home.write(".config/VintagestoryData/clientsettings.json",
                   R"({"stringSettings":{"playeruid":" P1 ","playername":"Tester"}})");
        home.write(".config/VintagestoryData/Mods/.keep", "");
    }

    fs::path manager() const { return home / ".local/share/tovrin"; }

    std::string save_list(const std::string& name, const std::string& version = "1.0.0",
                          const std::string& description = "") {
        Json list = {{"name", name}, {"mods", Json::array({{{"modId", "alpha"}, {"version", version}}})}};
        if (!description.empty()) list["description"] = description;
        const auto path = manager() / "Modlists" / (name + ".json");
        if (fs::exists(path)) {
            const auto old = Json::parse(tovrin::testing::read_file(path));
            if (old.contains("published")) list["published"] = old["published"];
        }
        home.write(".local/share/tovrin/Modlists/" + name + ".json", list.dump(2));
        return "Modlists/" + name + ".json";
    }

    // The command's reply, parsed (an error reply is the {"message"} object, or a text for an
    // argument error, with exit status 1); the run's output is kept for the secret checks.
    Json call(const std::string& name, const Json& arguments = Json::object()) {
        std::vector<std::string> env = {"HOME=" + home.path().string(), "PATH=/usr/bin:/bin"};
        for (const auto& [key, value] : fake.variables()) env.push_back(key + "=" + value);
        const auto run = tovrin::testing::run_program({TOVRIN_DEVTOOL, "call", name, arguments.dump()},
                                                      env, scratch.path());
        outputs += run.out + run.err;
        const auto reply = json::parse_json(run.out);
        EXPECT_TRUE(reply.ok()) << run.out << run.err;
        if (!reply.ok()) return Json();
        // An argument error is a plain text.
        const bool failed = (reply->is_object() && reply->size() == 1 && reply->contains("message")) ||
                            reply->is_string();
        EXPECT_EQ(run.exit_code, failed ? 1 : 0) << run.err;
        return *reply;
    }

    std::size_t request_count() const { return fake.requests().size(); }
    int patches() const {
        int n = 0;
        for (const auto& r : fake.requests()) n += r["method"] == "PATCH";
        return n;
    }

    // Every text the manager wrote to its log files, and what the runs printed.
    std::string everything_logged() const {
        std::string all = outputs;
        if (fs::exists(manager() / "Logs"))
            for (const auto& entry : fs::directory_iterator(manager() / "Logs"))
                all += tovrin::testing::read_file(entry.path());
        return all;
    }

    // An identity file of the previous project whose account owns P1's slot2 there; the file's
    // parsed text is returned.
    Json previous_identity_with_a_slot() {
        const auto old = fake.account("previous");
        const Json file = {{"idToken", old["idToken"]}, {"refreshToken", old["refreshToken"]},
                           {"expirationUtc", ""}, {"userId", old["localId"]}};
        home.write(".local/share/tovrin/firebase-auth.json", file.dump(2));
        fake.seed({{"previous",
                    {{"owners", {{"P1", old["localId"]}}},
                     {"users", {{"P1", {{"slot2", {{"registryId", "r"}, {"content", {{"name", "Old list"}, {"mods", Json::array()}}}}}}}}}}}});
        return file;
    }

    // A game folder where detection looks, so the game version is known.
    void install_game(const std::string& version = "1.21.5") {
        tovrin::testing::VersionInfoContent content;
        std::u16string wide(version.begin(), version.end());
        content.tables = {{"040904b0", {{u"FileVersion", wide}}}};
        content.translations = {{0x0409, 0x04b0}};
        home.write(".local/share/vintagestory/VintagestoryAPI.dll",
                   tovrin::testing::build_pe(tovrin::testing::build_version_info(content)).bytes);
        const auto exe = home.write(".local/share/vintagestory/Vintagestory", "#!/bin/sh\n");
        ::chmod(exe.c_str(), 0755);
    }

    int count_method(const std::string& method) const {
        int n = 0;
        for (const auto& r : fake.requests()) n += r["method"] == method;
        return n;
    }

    tovrin::testing::FakeCloud fake;
    tovrin::testing::TempDir home;
    tovrin::testing::TempDir scratch;
    std::string outputs;
};

}  // namespace tovrin::app::testing
