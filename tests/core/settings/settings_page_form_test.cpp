// The settings as the page receives them: the compact form, and the type declaration that the
// page's TypeScript and the registry are built from, which must agree with it.
#include <gtest/gtest.h>

#include "core/describe/json.h"
#include "core/settings/settings_json.h"

namespace tovrin {
namespace {

// Built by the reader and not field by field, so that the unknown keys "newer" and "z" arrive the
// way they do from a file. The keys of skippedModVersions are out of order on purpose.
Settings busy_settings() {
    auto read = read_settings_text(
        R"({"gameDirectory":"/g","skippedModVersions":{"b":"1","a":"2"},"favouriteMods":["x"],)"
        R"("modUsage":{"counted":[1,0.25],"longSessions":2,"mods":{"m|1|1":3}},)"
        R"("profiles":[{"name":"P","customShortcutPath":"/s"}],"newer":{"q":[1,2]},"z":null})");
    return std::move(read).value();
}

TEST(SettingsPageForm, CompactFormHasTheFileKeysThenTheUnknownOnes) {
    const std::string page = settings_json(busy_settings());
    EXPECT_EQ(page.rfind(R"({"schemaVersion":1,"gameDirectory":"/g","dataDirectory":null,)", 0),
              0u);
    EXPECT_NE(page.find(R"("modUsage":{"counted":[1.0,0.25],"longSessions":2,"mods":{"m|1|1":3}})"),
              std::string::npos);
    EXPECT_TRUE(page.ends_with(R"("legacyShortcutImported":false,"newer":{"q":[1,2]},"z":null})"))
        << page;
    // Neither a line break nor a blank after a colon may appear, which sets this form apart from
    // the indented one in the file. No text in the sample contains either, so the search cannot
    // hit a value.
    EXPECT_EQ(page.find('\n'), std::string::npos);
    EXPECT_EQ(page.find(": "), std::string::npos);
}

TEST(SettingsPageForm, DeclaredTypeWritesTheSameJson) {
    const Settings settings = busy_settings();
    // Two separate routes write the same settings, one from the declared type and one from the
    // settings writer. A field known to only one of them makes the results differ. The defaults
    // are compared too, for the nulls and empty lists.
    EXPECT_EQ(to_json(settings), settings_to_json(settings));
    EXPECT_EQ(to_json(default_settings()), settings_to_json(default_settings()));
}

TEST(SettingsPageForm, StrayKnownKeyInUnknownFieldsIsNotWrittenTwice) {
    Settings settings;
    // If this were written after the known keys, the output would hold "theme" twice, and the
    // reader refuses a file with a repeated known key. The real field wins and the stray value is
    // left out, while "extra" is written as usual.
    settings.unknown_fields["theme"] = "stray";
    settings.unknown_fields["extra"] = 1;
    const std::string page = settings_json(settings);
    EXPECT_NE(page.find(R"("theme":"darkVs")"), std::string::npos);
    EXPECT_EQ(page.find("stray"), std::string::npos);
    EXPECT_NE(page.find(R"("legacyShortcutImported":false,"extra":1})"), std::string::npos);
}

}  // namespace
}  // namespace tovrin
