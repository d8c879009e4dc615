/*
 * Reads files through read_text_file and read_file_bytes and checks both the exact bytes returned
 * and the error for each kind of refusal. Text must be valid UTF-8 and comes back unconverted.
 * Anything but a regular file is refused without waiting, and an optional cap limits the size.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "core/fsutil.h"
#include "support/named_pipe.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using testing::TempDir;

TEST(ReadTextFile, ReturnsTheBytesUnchanged) {
    TempDir dir;
    const std::string text =
        "\xEF\xBB\xBF{\"name\": \"\xE6\x97\xA5\"}\r\n";  // byte-order mark kept
    EXPECT_EQ(read_text_file(dir.write("a.json", text)).value(), text);
    EXPECT_EQ(read_text_file(dir.write("empty", "")).value(), "");
    // 200 KiB, or 204800 bytes, checks that a longer file comes back whole.
    const std::string big(200 * 1024, 'x');
    EXPECT_EQ(read_text_file(dir.write("big", big)).value(), big);
}

TEST(ReadTextFile, FailuresNameTheFile) {
    TempDir dir;
    struct Case {
        std::filesystem::path path;
        IoKind kind;
    };
    // In bad.txt the byte C3 opens a two-byte UTF-8 sequence, but "(" cannot continue one, so the
    // text is invalid.
    const Case cases[] = {
        {dir / "missing.txt", IoKind::NotFound},
        {dir.write("bad.txt", "ok\xC3(bad"), IoKind::InvalidData},
    };
    for (const auto& c : cases) {
        const auto read = read_text_file(c.path);
        ASSERT_FALSE(read.ok()) << c.path;
        EXPECT_EQ(read.error().io_kind(), c.kind) << c.path;
        EXPECT_EQ(std::get<CoreError::Io>(read.error().detail).path, c.path);
    }
    EXPECT_EQ(read_text_file(dir / "missing.txt").error().text(),
              "I/O error at " + (dir / "missing.txt").string() +
                  ": No such file or directory (os error 2)");
}

// Whatever stands in a file's place, the reader answers at once: a named pipe with no writer would
// block a plain open for ever.
TEST(ReadFileBytes, RefusesWhatIsNotARegularFileAtOnce) {
    TempDir dir;
    const testing::NamedPipe pipe(dir / "clientsettings.json");
    std::filesystem::create_symlink(pipe.path(), dir / "link.json");
    for (const std::filesystem::path& path :
         {pipe.path(), dir / "link.json", dir.path(), std::filesystem::path("/dev/null")}) {
        // The read gets five seconds, and an empty result means that it did not return in time.
        // The lambda holds its own copy of path and does not lean on the loop variable.
        const auto read = testing::returns_within(std::chrono::seconds(5),
                                                  [path] { return read_file_bytes(path); });
        ASSERT_TRUE(read.has_value()) << path << " blocked";
        ASSERT_FALSE(read->ok()) << path;
        EXPECT_EQ(read->error().text(), "I/O error at " + path.string() + ": not a regular file");
    }
    // A link to a regular file is read through.
    std::filesystem::create_symlink(dir.write("real.json", "{}"), dir / "to-real.json");
    EXPECT_EQ(read_file_bytes(dir / "to-real.json").value(), "{}");
}

TEST(ReadFileBytes, ACapRefusesLargerFiles) {
    TempDir dir;
    const auto path = dir.write("a.json", std::string(100, 'x'));
    // The cap is inclusive: 100 bytes pass with a cap of 100 and are refused with 99.
    EXPECT_EQ(read_text_file(path, 100).value().size(), 100u);
    const auto refused = read_text_file(path, 99);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().io_kind(), IoKind::InvalidData);
    EXPECT_EQ(refused.error().text(),
              "I/O error at " + path.string() + ": the file is larger than 99 bytes");
}

}  // namespace
}  // namespace tovrin
