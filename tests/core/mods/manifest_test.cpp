// The manifest reader: hand-written modinfo.json texts of every shape.
#include "core/mods/manifest.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tovrin::mods {
namespace {

using Strings = std::vector<std::string>;

// Uses EXPECT because ASSERT needs a function returning void. On a failed parse it records the
// error text and returns a default manifest, so the caller's checks still run and may add failures
// of their own.
ModManifest parse_ok(const std::string& text, std::string_view fallback = "Fallback") {
    auto parsed = parse_modinfo(text, fallback);
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error());
    return parsed.ok() ? std::move(parsed).value() : ModManifest{};
}

TEST(ParseModinfo, CleanManifestGivesEveryField) {
    const ModManifest m = parse_ok(R"({
        "type": "code", "modid": "carryon", "name": "Carry On", "version": "1.2.0",
        "networkversion": "1.2", "description": "Carry chests", "website": "https://x.test",
        "authors": ["A", "B"], "contributors": ["C"], "dependencies": {"game": "1.21.0"},
        "iconpath": "icon.png", "side": "Universal",
        "requiredonclient": true, "requiredonserver": false})");
    EXPECT_EQ(m.modId, "carryon");
    EXPECT_EQ(m.name, "Carry On");
    // Equal to name here because the manifest supplies one. When the name has to come from
    // elsewhere, manifestName stays empty, which lets callers tell the two apart.
    EXPECT_EQ(m.manifestName, "Carry On");
    EXPECT_EQ(m.version, "1.2.0");
    EXPECT_EQ(m.networkVersion, "1.2");
    EXPECT_EQ(m.description, "Carry chests");
    EXPECT_EQ(m.website, "https://x.test");
    EXPECT_EQ(m.authors, (Strings{"A", "B"}));
    EXPECT_EQ(m.contributors, (Strings{"C"}));
    EXPECT_EQ(m.dependencies, (std::vector<Dependency>{{"game", "1.21.0"}}));
    EXPECT_EQ(m.iconPath, "icon.png");
    EXPECT_EQ(m.side, "Universal");
    EXPECT_EQ(m.requiredOnClient, true);
    EXPECT_EQ(m.requiredOnServer, false);
}

TEST(ParseModinfo, LenientTextsReadLikeTheCleanOne) {
    const std::string clean = R"({"modid": "a", "name": "A", "version": "1.0"})";
    // Covers one or two byte order marks, a trailing comma, line and block comments, unquoted keys
    // with single-quoted strings, and keys in other letter case. All must give the same three
    // values as the clean text.
    const std::vector<std::string> texts = {
        "\xEF\xBB\xBF" + clean,
        "\xEF\xBB\xBF\xEF\xBB\xBF" + clean,
        R"({"modid": "a", "name": "A", "version": "1.0",})",
        "// the author's note\n{\"modid\": \"a\", \"name\": \"A\", \"version\": \"1.0\"}",
        "{modid: 'a', name: 'A', /* block */ version: '1.0'}",
        R"({"ModID": "a", "Name": "A", "VERSION": "1.0"})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const ModManifest m = parse_ok(text);
        EXPECT_EQ(m.modId, "a");
        EXPECT_EQ(m.name, "A");
        EXPECT_EQ(m.version, "1.0");
    }
}

TEST(ParseModinfo, Errors) {
    // Well-formed values that are not objects share one message. The last text has single quotes
    // and a trailing comma, so the lenient reading must reach the same check.
    for (const char* text : {"[1, 2]", "\"text\"", "42", "['json5', 'array',]"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_modinfo(text, "x").error(), "Invalid modinfo.json: expected an object");
    }
    const std::string empty = parse_modinfo("", "x").error();
    EXPECT_TRUE(empty.starts_with("Invalid modinfo.json: ")) << empty;
    // The prefix alone is not enough: some detail has to follow it, though its wording is left
    // open.
    EXPECT_GT(empty.size(), std::string("Invalid modinfo.json: ").size());
    const std::string broken = parse_modinfo("{\"modid\": }", "x").error();
    EXPECT_TRUE(broken.starts_with("Invalid modinfo.json: ")) << broken;
    // The parser's position must survive into the message, so that a mod's author can find the
    // spot.
    EXPECT_NE(broken.find("line 1"), std::string::npos) << broken;
}

TEST(ParseModinfo, NameAndIdRules) {
    struct Case {
        const char* text;
        const char* fallback;
        const char* mod_id;
        const char* name;
        std::optional<std::string> manifest_name;
    };
    // The id is the manifest's modid, kept untrimmed, unless that is blank or absent; then it is
    // derived from the name. "1st Mod" loses its space, is lower-cased to "1stmod" and gets an "m"
    // because it starts with a digit. "!!! ---" has no letter or digit left and becomes "mod". The
    // name itself is trimmed, then falls back to the trimmed fallback, then to the id: a blank
    // name with an empty fallback and modid "given" is named "given". A key repeated in the same
    // spelling takes its last value.
    const std::vector<Case> cases = {
        // the first case-insensitive match is a number, so the name counts as absent
        {R"({"Name": 5, "name": "Real"})", "Fb", "fb", "Fb", std::nullopt},
        {R"({"name": "First", "name": "Second"})", "Fb", "second", "Second", "Second"},
        {R"({"name": "  Spaced  ", "modid": "  id  "})", "Fb", "  id  ", "Spaced", "Spaced"},
        {R"({"name": "Carry On Lib"})", "Fb", "carryonlib", "Carry On Lib", "Carry On Lib"},
        {R"({"name": "1st Mod"})", "Fb", "m1stmod", "1st Mod", "1st Mod"},
        {R"({"name": "!!! ---"})", "Fb", "mod", "!!! ---", "!!! ---"},
        {R"({"name": "Über Tools 2"})", "Fb", "übertools2", "Über Tools 2", "Über Tools 2"},
        {R"({"modid": "   "})", "  Trimmed Fallback ", "trimmedfallback", "Trimmed Fallback",
         std::nullopt},
        {"{}", "  ", "mod", "mod", std::nullopt},
        {R"({"name": "   ", "modid": "given"})", "", "given", "given", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ModManifest m = parse_ok(c.text, c.fallback);
        EXPECT_EQ(m.modId, c.mod_id);
        EXPECT_EQ(m.name, c.name);
        EXPECT_EQ(m.manifestName, c.manifest_name);
    }
}

TEST(ParseModinfo, VersionRules) {
    struct Case {
        const char* text;
        std::optional<std::string> version;
    };
    // A version that is a string settles the matter even when blank: the result is then empty and
    // versionmap is not consulted. A version of another type counts as absent, so 2 beside a map
    // gives "4.0". From the map, these rows take the value under the highest key that holds a
    // string: with 3 under "1.21.0", the "2.0" under "1.20" wins. A usable version keeps its
    // spaces.
    const std::vector<Case> cases = {
        {R"({"version": "", "versionmap": {"1.21.0": "3.0.0"}})", std::nullopt},
        {R"({"version": "  "})", std::nullopt},
        {R"({"version": " 1.0 "})", " 1.0 "},
        {R"({"versionmap": {"1.20.0": "2.0.0", "1.21.0": "3.0.0", "1.19": "1.0.0"}})", "3.0.0"},
        {R"({"versionmap": {"1.21.0": "3.0.0", "1.21.5": "3.1.0"}})", "3.1.0"},
        {R"({"versionmap": {"1.19": "1.0", "1.20": "2.0"}})", "2.0"},
        {R"({"versionmap": {"1.21.0": 3, "1.20": "2.0", "1.19": 1}})", "2.0"},
        {R"({"versionmap": {"1.19": 1, "1.20": 2}})", std::nullopt},
        {R"({"versionmap": ["1.0"]})", std::nullopt},
        {R"({"version": 2})", std::nullopt},
        {R"({"version": 2, "versionmap": {"1.21": "4.0"}})", "4.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_ok(c.text).version, c.version);
    }
}

TEST(ParseModinfo, TypeRulesForListsAndFlags) {
    // A lone string is not promoted to a list of one.
    EXPECT_TRUE(parse_ok(R"({"authors": "A"})").authors.empty());
    // Only entries of the wrong type are dropped; an empty string is still a string and keeps its
    // place.
    EXPECT_EQ(parse_ok(R"({"authors": ["A", 3, "", "B"]})").authors, (Strings{"A", "", "B"}));
    // A dependency whose version is not a string is kept with an empty version, so the requirement
    // on the mod is not lost. This differs from the author list, where a wrong type drops the
    // entry.
    EXPECT_EQ(
        parse_ok(R"({"dependencies": {"game": "1.21.0", "carryon": 1, "": "*"}})").dependencies,
        (std::vector<Dependency>{{"game", "1.21.0"}, {"carryon", ""}, {"", "*"}}));
    EXPECT_TRUE(parse_ok(R"({"dependencies": ["game"]})").dependencies.empty());
    // The flags have three states. Text "true" is not a boolean and reads as not stated, while a
    // real false is kept as false on the next line.
    EXPECT_EQ(parse_ok(R"({"requiredonclient": "true"})").requiredOnClient, std::nullopt);
    EXPECT_EQ(parse_ok(R"({"requiredonclient": false})").requiredOnClient, false);
    // Unlike the name, the description is not trimmed, and an empty website stays an empty string
    // instead of becoming absent.
    EXPECT_EQ(parse_ok(R"({"description": "  kept  ", "website": ""})").description, "  kept  ");
    EXPECT_EQ(parse_ok(R"({"website": ""})").website, "");
    EXPECT_EQ(parse_ok(R"({"side": null})").side, std::nullopt);
}

TEST(ModIdFromName, UnicodeClasses) {
    struct Case {
        const char* name;
        const char* id;
    };
    // The id keeps letters and digits and drops the rest, such as the space in "Ⅻ Legion".
    // Lower-casing works on one character at a time without looking at its neighbours. When
    // nothing is left the id is "mod", so it is never empty.
    const std::vector<Case> cases = {
        {"Ⅻ Legion", "ⅻlegion"},         // a letter-like numeral counts as a letter (lower-cased)
        {"²nd", "m²nd"},                 // a superscript is a number: the id gets its "m"
        {"İstanbul", "i\u0307stanbul"},  // one character may become two
        {"ΣΑΣ", "σασ"},                  // per character: no end-of-word sigma
        {"", "mod"},
        {"\xFF", "mod"},  // a byte that is not UTF-8 is a replacement character, dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mod_id_from_name(c.name), c.id);
    }
}

TEST(ApplyManifest, ReplacesManifestFieldsAndKeepsTheRest) {
    InstalledMod mod;
    mod.key = mod.sourcePath = "/mods/a.zip";
    mod.fileName = "a.zip";
    mod.sizeBytes = 10;
    mod.error = "old";
    // The manifest below names no authors, so this value shows whether absent lists are cleared or
    // merged.
    mod.authors = {"stale"};
    const ModManifest manifest = parse_ok(R"({"modid": "a", "name": "A", "iconpath": "i.png"})");
    const InstalledMod applied = apply_manifest(mod, manifest);
    EXPECT_EQ(applied.modId, "a");
    EXPECT_EQ(applied.name, "A");
    // A field missing from the manifest overwrites the old value with an empty one.
    EXPECT_TRUE(applied.authors.empty());
    EXPECT_EQ(applied.key, "/mods/a.zip");
    EXPECT_EQ(applied.fileName, "a.zip");
    EXPECT_EQ(applied.sizeBytes, 10);
    // Applying a good manifest does not clear an earlier error; whoever calls it has to do that.
    EXPECT_EQ(applied.error, "old");
    // The manifest has an iconpath, but applying it does not set the icon key.
    EXPECT_EQ(applied.iconKey, std::nullopt);
}

}  // namespace
}  // namespace tovrin::mods
