// A fake Mod DB on loopback over a temporary root, and a client of it with a clock the test sets
// and a 1 s idle time-out. Files are written into the fake's root while it runs.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/moddb/client.h"
#include "support/temp_dir.h"
#include "tools/devtool/fakes/fake_moddb.h"

namespace tovrin::moddb {

class ModDbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fake_.start());
        client_ = make_client(fake_.base());
    }

    std::shared_ptr<ModDbClient> make_client(const std::string& base,
                                             std::chrono::milliseconds idle = std::chrono::seconds(1)) {
        ModDbClientSetup setup;
        setup.base_address = base + "/";
        setup.manager_dir = manager_.path();
        setup.user_agent = "Tovrin/test";
        setup.connect_timeout = std::chrono::seconds(2);
        setup.read_timeout = idle;
        setup.clock = [this] { return now_.load(); };
        auto client = ModDbClient::create(std::move(setup));
        EXPECT_TRUE(client) << client.error().message();
        return client.value();
    }

    // `{"statuscode":"200","mods":[…]}` of catalogue items with these ids, names and downloads.
    static std::string catalogue_json(const std::string& items) {
        return R"({"statuscode":"200","mods":[)" + items + "]}";
    }
    static std::string item(int id, const std::string& name, int downloads,
                            const std::string& extra = "") {
        return "{\"modid\":" + std::to_string(id) + ",\"name\":\"" + name +
               "\",\"downloads\":" + std::to_string(downloads) + ",\"modidstrs\":[\"m" +
               std::to_string(id) + "\"]" + extra + "}";
    }
    void serve(const std::string& relative, const std::string& contents) {
        fake_.write(relative, contents);
    }
    void behave(const std::string& behaviours) { fake_.write("behaviours.json", behaviours); }

    testing::TempDir root_;
    testing::TempDir manager_;
    fakes::FakeModDb fake_{root_.path()};
    std::atomic<double> now_{1'700'000'000'000.0};
    std::shared_ptr<ModDbClient> client_;
};

}  // namespace tovrin::moddb
