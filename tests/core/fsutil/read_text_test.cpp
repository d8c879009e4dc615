#include <string>

#include <gtest/gtest.h>

#include "core/fsutil.h"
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
    const std::string big(200 * 1024, 'x');
    EXPECT_EQ(read_text_file(dir.write("big", big)).value(), big);
}

TEST(ReadTextFile, FailuresNameTheFile) {
    TempDir dir;
    struct Case {
        std::filesystem::path path;
        IoKind kind;
    };
    const Case cases[] = {
        {dir / "missing.txt", IoKind::NotFound},
        {dir.write("bad.txt", "ok\xC3(bad"), IoKind::InvalidData},
        {dir.path(), IoKind::Other},  // a folder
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

}  // namespace
}  // namespace tovrin
