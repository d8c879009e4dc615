// Mods served by a loopback fake Mod DB: release zips made here with libzip below the fake's root
// and the records that point at them, for every test that installs from the Mod DB.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/commands/mods/mods_fixture.h"
#include "core/mods/zip_builder.h"
#include "tools/devtool/fakes/fake_moddb.h"

namespace tovrin::app::testing {

struct FakeRelease {
    std::string version;
    std::string file;        // below the fake's root, e.g. "files/examplemod-1.1.0.zip"
    std::string fileName;    // the Mod DB's `filename`
    std::vector<std::string> tags;
};

// A release zip of `id` at `version` served at `file`, with the dependencies' JSON text.
inline std::filesystem::path serve_zip(fakes::FakeModDb& fake, const std::string& file,
                                       const std::string& id, const std::string& version,
                                       const std::string& dependencies = "{}") {
    return mods::testing::write_zip(fake.root() / file,
                                    {{"modinfo.json", manifest_of(id, version, dependencies)},
                                     {"assets/" + id + "/readme.txt", id + " " + version}});
}

inline void serve_record(fakes::FakeModDb& fake, const std::string& id, int numeric,
                         const std::vector<FakeRelease>& releases) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& release : releases)
        list.push_back({{"releaseid", numeric * 100 + static_cast<int>(list.size())},
                        {"mainfile", "/" + release.file},
                        {"filename", release.fileName},
                        {"modversion", release.version},
                        {"tags", release.tags}});
    fake.write("api/mod/" + id + ".json",
               nlohmann::json({{"statuscode", "200"},
                               {"mod",
                                {{"modid", numeric},
                                 {"assetid", numeric + 1000},
                                 {"name", "Mod " + id},
                                 {"text", "<p>About " + id + "</p>"},
                                 {"releases", list}}}})
                   .dump());
}

// One mod with one release whose zip is served.
inline void serve_mod(fakes::FakeModDb& fake, const std::string& id, const std::string& version,
                      int numeric = 1, const std::string& dependencies = "{}") {
    const std::string file = "files/" + id + "-" + version + ".zip";
    serve_zip(fake, file, id, version, dependencies);
    serve_record(fake, id, numeric, {{version, file, id + "-" + version + ".zip", {}}});
}

}  // namespace tovrin::app::testing
