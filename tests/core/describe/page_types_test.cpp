// The declarations of the real types the page sees today: Os, PathSource and DetectedPath.
#include <gtest/gtest.h>

#include "core/describe/json.h"
#include "core/environment/detected_path.h"
#include "core/platform/os.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using nlohmann::ordered_json;

// Names must match by case: "Linux" is refused although "linux" is accepted, and the message lists
// the accepted names.
TEST(PageTypes, OsAndPathSourceTravelAsTheirNames) {
    EXPECT_EQ(to_json(Os::Windows), "windows");
    EXPECT_EQ(to_json(Os::Macos), "macos");
    EXPECT_EQ(to_json(Os::Linux), "linux");
    EXPECT_EQ(from_json<Os>(ordered_json("linux")).value(), Os::Linux);
    EXPECT_EQ(from_json<Os>(ordered_json("Linux")).error(),
              "unknown variant `Linux`, expected one of `windows`, `macos`, `linux`");

    const std::pair<PathSource, const char*> sources[] = {
        {PathSource::UserSetting, "userSetting"},
        {PathSource::LegacyConfig, "legacyConfig"},
        {PathSource::CustomPointer, "customPointer"},
        {PathSource::Detected, "detected"},
        {PathSource::Default, "default"},
    };
    // Each pair is checked both ways, so a name wired to the wrong enumerator fails even if
    // writing and reading agree with each other.
    for (const auto& [source, name] : sources) {
        EXPECT_EQ(to_json(source), name);
        EXPECT_EQ(from_json<PathSource>(ordered_json(name)).value(), source);
    }
}

TEST(PageTypes, DetectedPathKeysInOrder) {
    const DetectedPath path{"/games/vs", PathSource::Detected, true};
    EXPECT_EQ(to_json(path).dump(), R"({"path":"/games/vs","source":"detected","exists":true})");
    const auto back = from_json<DetectedPath>(to_json(path));
    // Fatal on failure, because the lines below reach into the value through `back->`, which needs
    // a successful result.
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->path, "/games/vs");
    EXPECT_EQ(back->source, PathSource::Detected);
    EXPECT_TRUE(back->exists);
    // `exists` has no fallback: a path without it is an error, not a path taken as absent.
    EXPECT_EQ(
        from_json<DetectedPath>(ordered_json::parse(R"({"path":"x","source":"default"})")).error(),
        "missing field `exists`");
}

TEST(PageTypes, MakeDetectedPathLooksAtTheDisk) {
    testing::TempDir dir;
    const auto file = dir.write("file.txt", "x");
    std::filesystem::create_directory(dir / "folder");
    // `gone` is never created, so the link itself is on disk while its target is not.
    std::filesystem::create_symlink(dir / "gone", dir / "dangling");

    struct Case {
        std::filesystem::path path;
        bool exists;
    };
    // Pairs each path with the answer expected for it. An empty path is simply reported as not
    // existing, without an error.
    const Case cases[] = {
        {dir / "folder", true},
        {file, true},  // any existing entry counts, not only folders
        {dir / "missing", false},
        {dir / "dangling", false},  // links are followed
        {"", false},
    };
    for (const auto& c : cases) {
        const DetectedPath detected = make_detected_path(c.path, PathSource::UserSetting);
        // The path text and the source must come through unchanged whether or not the entry
        // exists; only the flag depends on the disk.
        EXPECT_EQ(detected.exists, c.exists) << c.path;
        EXPECT_EQ(detected.path, c.path.string());
        EXPECT_EQ(detected.source, PathSource::UserSetting);
    }
    // Bytes that are not UTF-8 are shown as U+FFFD.
    EXPECT_EQ(make_detected_path("/a\xFF", PathSource::Default).path, "/a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tovrin
