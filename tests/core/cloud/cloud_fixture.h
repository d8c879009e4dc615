// A loopback cloud for core tests: the fake-cloud process, both project configurations pointing at
// it, and a manager folder (with a backup folder beside it) for the sign-in clients.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/cloud/auth/auth_client.h"
#include "core/cloud/store/cloud_store.h"
#include "support/temp_dir.h"
#include "tools/devtool/fakes/fake_cloud.h"

namespace tovrin::cloud::testing {

class CloudFixture : public ::testing::Test {
protected:
    cloud::CloudProjectConfig current() const {
        return {fake.variable("TOVRIN_CLOUD_DATABASE"), fake.variable("TOVRIN_CLOUD_API_KEY"),
                fake.variable("TOVRIN_CLOUD_SIGN_UP"), fake.variable("TOVRIN_CLOUD_TOKEN")};
    }
    cloud::CloudProjectConfig previous() const {
        auto config = current();
        config.database_url = fake.variable("TOVRIN_CLOUD_PREVIOUS_DATABASE");
        config.api_key = fake.variable("TOVRIN_CLOUD_PREVIOUS_API_KEY");
        return config;
    }
    std::filesystem::path manager() const { return home / "manager"; }
    std::filesystem::path backup() const { return home / "local" / "TOVRIN Backup" / "firebase-auth.json"; }

    std::shared_ptr<AuthClient> auth(std::optional<CloudProjectConfig> config = std::nullopt) {
        auto client = new_auth_client(manager(), backup(), config.value_or(current()));
        EXPECT_TRUE(client.ok());
        return std::move(client).value();
    }

    CloudStore store(std::shared_ptr<AuthClient> client) {
        auto made = new_cloud_store(client, client->config(), manager() / "Temp Cache" / "Firebase Cache");
        EXPECT_TRUE(made.ok());
        return std::move(made).value();
    }

    // The requests the fake answered whose path starts with `prefix`, counted.
    int count_requests(const std::string& method, const std::string& prefix) const {
        int n = 0;
        for (const auto& r : fake.requests())
            n += r["method"] == method && r["path"].get<std::string>().rfind(prefix, 0) == 0;
        return n;
    }

    // An identity file in the manager folder for an account the fake made in `project`.
    nlohmann::ordered_json write_identity(const std::string& project) {
        const auto account = fake.account(project);
        nlohmann::ordered_json file = {{"idToken", account["idToken"]},
                                       {"refreshToken", account["refreshToken"]},
                                       {"expirationUtc", ""},
                                       {"userId", account["localId"]}};
        home.write("manager/firebase-auth.json", file.dump(2));
        return account;
    }

    tovrin::testing::FakeCloud fake;
    tovrin::testing::TempDir home;
};

}  // namespace tovrin::cloud::testing
