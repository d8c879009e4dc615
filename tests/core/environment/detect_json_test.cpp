/*
 * Checks the two descriptions of a DetectedEnvironment that have to agree: the JSON text made by
 * write_detected_environment and the TypeScript type generated for the page. An optional member
 * that is empty is written as null, and the type declares it with "| null" to match.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/describe/register.h"
#include "core/describe/typescript.h"
#include "core/environment/detected_environment.h"
#include "core/settings/settings_json.h"

namespace tovrin {
namespace {

// The whole text is compared, which pins the order of the members, the absence of spaces and the
// nulls for empty members, which are not left out.
TEST(WriteDetectedEnvironment, CompactWithNullsAndTheSettingsInTheirFileForm) {
    DetectedEnvironment env;
    env.os = Os::Windows;
    env.settings = default_settings();
    // A whole number among the doubles must keep its fraction: 1.0 is written as 1.0 and not as 1.
    env.settings.mod_usage.counted = {1.0, 2.5};
    // ordered_json keeps z before a. A plain json object would sort the keys and change the text.
    env.settings.unknown_fields["fromNewer"] = nlohmann::ordered_json::parse(R"({"z":1,"a":[]})");
    env.manager_dir =
        DetectedPath{"C:\\Users\\p\\AppData\\Local\\Tovrin", PathSource::Default, false};
    env.warnings = {"one \"quoted\"", "two"};

    // The settings part comes from settings_json, so this test stays valid when a setting is
    // added. In the raw strings a doubled backslash is the JSON escape for a single one.
    EXPECT_EQ(write_detected_environment(env),
              R"({"os":"windows","settings":)" + settings_json(env.settings) +
                  R"(,"managerDir":{"path":"C:\\Users\\p\\AppData\\Local\\Tovrin",)"
                  R"("source":"default","exists":false},"dataDir":null,"gameDir":null,)"
                  R"("gameExecutable":null,"gameVersion":null,"legacyProfile":null,)"
                  R"("warnings":["one \"quoted\"","two"]})");
    EXPECT_NE(settings_json(env.settings).find(R"("counted":[1.0,2.5])"), std::string::npos);
    EXPECT_TRUE(settings_json(env.settings).ends_with(R"("fromNewer":{"z":1,"a":[]}})"));

    env.data_dir = DetectedPath{"/d", PathSource::Detected, true};
    env.game_dir = DetectedPath{"/g", PathSource::LegacyConfig, true};
    env.game_executable = "/g/Vintagestory";
    env.game_version = "1.21.5";
    env.legacy_profile = "Default";
    const std::string text = write_detected_environment(env);
    // With the optional members filled, only the stretch that was null before is looked for.
    EXPECT_NE(text.find(R"("dataDir":{"path":"/d","source":"detected","exists":true},)"
                        R"("gameDir":{"path":"/g","source":"legacyConfig","exists":true},)"
                        R"("gameExecutable":"/g/Vintagestory","gameVersion":"1.21.5",)"
                        R"("legacyProfile":"Default","warnings")"),
              std::string::npos)
        << text;
}

// The names default, detected and legacyConfig are checked in the test above.
TEST(WriteDetectedPath, EverySource) {
    EXPECT_EQ(write_detected_path({"/m", PathSource::CustomPointer, true}),
              R"({"path":"/m","source":"customPointer","exists":true})");
    EXPECT_EQ(write_detected_path({"x", PathSource::UserSetting, false}),
              R"({"path":"x","source":"userSetting","exists":false})");
}

TEST(DetectedEnvironmentType, DeclaresThePageShape) {
    TypeCollection types;
    data_type_of<DetectedEnvironment>(types);
    const NamedType* declared = types.find("DetectedEnvironment");
    // Asserted because the declaration is made from the dereferenced pointer.
    ASSERT_NE(declared, nullptr);
    const std::string ts = typescript_declaration(*declared);
    for (const char* member : {"os: Os;", "settings: Settings;", "managerDir: DetectedPath;",
                               "dataDir: DetectedPath | null;", "gameDir: DetectedPath | null;",
                               "gameExecutable: string | null;", "gameVersion: string | null;",
                               "legacyProfile: string | null;", "warnings: string[];"}) {
        EXPECT_NE(ts.find(member), std::string::npos) << member << "\n" << ts;
    }
    // Describing the environment must also register the types it refers to, or the declaration
    // would name a Settings that is declared nowhere.
    EXPECT_NE(types.find("Settings"), nullptr);
}

}  // namespace
}  // namespace tovrin
