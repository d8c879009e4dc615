// The installation's processes at once on one home: publishes beside the slots view and the
// listing, which must neither overwrite a slot nor drop a saved list's link; and two processes
// signing up on a fresh home, of which the later one takes the identity the first one wrote.
#include <future>
#include <set>

#include "cloud_call_fixture.h"

namespace tovrin::app::testing {
namespace {

class ProcessesAtOnce : public CloudCommands {
protected:
    struct Run {
        std::string command;
        Json reply;
    };

    // Runs every (command, arguments) pair as its own `tovrin-devtool call` process in `folder`,
    // all started together; the parsed replies in the same order.
    std::vector<Run> all_at_once(const fs::path& folder,
                                 const std::vector<std::pair<std::string, Json>>& calls) {
        std::vector<std::string> env = {"HOME=" + folder.string(), "PATH=/usr/bin:/bin"};
        for (const auto& [key, value] : fake.variables()) env.push_back(key + "=" + value);
        std::vector<std::unique_ptr<tovrin::testing::TempDir>> scratches;
        std::vector<std::future<tovrin::testing::ProgramRun>> runs;
        for (const auto& [name, arguments] : calls) {
            scratches.push_back(std::make_unique<tovrin::testing::TempDir>());
            runs.push_back(std::async(std::launch::async, [&, name, arguments, scratch = scratches.back()->path()] {
                return tovrin::testing::run_program({TOVRIN_DEVTOOL, "call", name, arguments.dump()},
                                                    env, scratch);
            }));
        }
        std::vector<Run> out;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto run = runs[i].get();
            auto reply = json::parse_json(run.out);
            EXPECT_TRUE(reply.ok()) << calls[i].first << ": " << run.out << run.err;
            out.push_back({calls[i].first, reply.ok() ? *reply : Json()});
        }
        return out;
    }

    static void write_home(const tovrin::testing::TempDir& folder) {
        folder.write(".config/VintagestoryData/clientsettings.json",
                     R"({"stringSettings":{"playeruid":"P1","playername":"Tester"}})");
        folder.write(".config/VintagestoryData/Mods/.keep", "");
    }

    static std::string write_list(const tovrin::testing::TempDir& folder, const std::string& name) {
        const Json list = {{"name", name}, {"mods", Json::array({{{"modId", "alpha"}, {"version", "1"}}})}};
        folder.write(".local/share/tovrin/Modlists/" + name + ".json", list.dump(2));
        return "Modlists/" + name + ".json";
    }
};

TEST_F(ProcessesAtOnce, PublishesNeverOverwriteASlotNorDropALink) {
    const std::set<std::string> lists = {"A", "B", "C", "D", "E"};
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fake.seed({{"current", nullptr}});
        tovrin::testing::TempDir folder;
        write_home(folder);
        // One list is published already: four slots are left for five publishes.
        std::vector<std::pair<std::string, Json>> calls = {
            {"publish_saved_modlist", {{"id", write_list(folder, "Kept")}}}};
        ASSERT_TRUE(all_at_once(folder.path(), calls)[0].reply.contains("published"));
        calls.clear();
        for (const auto& name : lists) calls.push_back({"publish_saved_modlist", {{"id", write_list(folder, name)}}});
        calls.push_back({"my_cloud_slots", Json::object()});
        calls.push_back({"online_modlists", Json::object()});
        const auto runs = all_at_once(folder.path(), calls);

        const auto tree = fake.tree()["current"];
        std::map<std::string, std::string> slot_of_registry_id;  // registry id → slot
        std::map<std::string, std::string> name_in_slot;
        for (const auto& [slot, record] : tree["users"]["P1"].items()) {
            slot_of_registry_id[record["registryId"]] = slot;
            name_in_slot[slot] = record["content"]["name"];
        }
        int published = 0;
        for (const auto& run : runs) {
            if (run.command != "publish_saved_modlist") continue;
            if (run.reply.contains("published")) {
                ++published;
                const auto id = run.reply["published"]["registryId"].get<std::string>();
                ASSERT_TRUE(slot_of_registry_id.contains(id)) << run.reply;
                EXPECT_EQ(name_in_slot[slot_of_registry_id[id]], run.reply["name"]);
                const auto file = Json::parse(tovrin::testing::read_file(
                    folder / (".local/share/tovrin/" + run.reply["id"].get<std::string>())));
                EXPECT_EQ(file["published"]["registryId"], id);
            } else {
                const auto message = run.reply.value("message", "");
                const bool in_use = message.rfind("Cloud slot", 0) == 0 &&
                                    message.find(" is already in use.") != std::string::npos;
                EXPECT_TRUE(in_use || message == "You can publish up to 5 modlists. Unpublish one first.")
                    << message;
            }
        }
        EXPECT_EQ(published, 4);
        // No record outside a slot, and the first list kept its link.
        for (const auto& [id, record] : tree["registrySummaries"].items())
            EXPECT_TRUE(slot_of_registry_id.contains(id)) << id;
        EXPECT_EQ(tree["registrySummaries"].size(), slot_of_registry_id.size());
        const auto kept = Json::parse(tovrin::testing::read_file(folder / ".local/share/tovrin/Modlists/Kept.json"));
        EXPECT_TRUE(kept.contains("published") && slot_of_registry_id.contains(kept["published"]["registryId"]))
            << kept.dump();
    }
}

TEST_F(ProcessesAtOnce, TwoSignUpsOnAFreshHomeShareTheIdentityWritten) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fake.seed({{"current", nullptr}});
        tovrin::testing::TempDir folder;
        write_home(folder);
        // Both claim the player's slots: one that kept an account of its own would be refused.
        const auto runs = all_at_once(folder.path(), {{"my_cloud_slots", Json::object()},
                                                      {"my_cloud_slots", Json::object()}});
        for (const auto& run : runs) EXPECT_TRUE(run.reply.contains("slots")) << run.reply;
        const auto identity = Json::parse(tovrin::testing::read_file(
            folder / ".local/share/tovrin/firebase-auth.json"));
        EXPECT_EQ(fake.tree()["current"]["owners"]["P1"], identity["userId"]);
    }
}

}  // namespace
}  // namespace tovrin::app::testing
