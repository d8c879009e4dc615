// The page's path helpers: known folders, joining, normalising and splitting, and their refusals.
#include "app/shell/path_operations.h"

#include <gtest/gtest.h>

namespace tovrin::shell {
namespace {

using Json = nlohmann::ordered_json;

// The slash at the end of config is deliberate: the AppConfig answer must still have a single
// slash before the identifier. No video folder is set, which is what makes the Video row a
// refusal.
KnownFolders folders() {
    KnownFolders known;
    known.home = "/home/p";
    known.config = "/home/p/.config/";
    known.data = "/home/p/.local/share";
    known.identifier = "com.kelpwood.tovrin";
    return known;
}

TEST(PathOperations, AnswersAndRefusals) {
    struct Case {
        const char* operation;
        Json args;
        // Null selects the refusal branch, so a row cannot expect null as a successful answer.
        Json answer;        // null when refused
        const char* error;  // the refusal
    };
    // In the first join the empty piece adds nothing, "b/.." cancels out and the last slash goes,
    // giving /a/c/d; an absolute piece starts afresh, so "a", "/b", "c" gives /b/c. Steps above
    // the root vanish ("/../x" is /x), but a relative path keeps them ("../x/.." is ".."). An
    // extension is what follows the last dot, and a leading dot does not start one.
    const Case cases[] = {
        {"resolve_directory", {{"directory", "Home"}}, "/home/p", ""},
        {"resolve_directory",
         {{"directory", "AppConfig"}},
         "/home/p/.config/com.kelpwood.tovrin",
         ""},
        {"resolve_directory",
         {{"directory", "AppLog"}, {"path", "x/../today.log"}},
         "/home/p/.local/share/com.kelpwood.tovrin/logs/today.log",
         ""},
        {"resolve_directory", {{"directory", "Video"}}, nullptr, "this system has no Video folder"},
        {"resolve_directory", {{"directory", "Moon"}}, nullptr, "unknown folder Moon"},
        {"resolve_directory",
         {{"directory", "Home"}, {"path", "/etc"}},
         nullptr,
         "the path must be relative to the folder"},
        {"join", {{"paths", {"/a", "b/../c", "", "d/"}}}, "/a/c/d", ""},
        {"join", {{"paths", {"a", "/b", "c"}}}, "/b/c", ""},
        {"join", {{"paths", {"a", 3}}}, nullptr, "the argument paths must be a list of texts"},
        {"normalize", {{"path", "./a//b/./../c/"}}, "a/c", ""},
        {"normalize", {{"path", "/../x"}}, "/x", ""},
        {"normalize", {{"path", "../x/.."}}, "..", ""},
        {"normalize", {{"path", ""}}, ".", ""},
        {"dirname", {{"path", "/a/b.json"}}, "/a", ""},
        {"dirname", {{"path", "/"}}, nullptr, "the path has no parent folder"},
        {"basename", {{"path", "/a/b.json"}, {"ext", ".json"}}, "b", ""},
        {"basename", {{"path", "/a/b.json/"}}, "b.json", ""},
        {"basename", {{"path", "/"}}, nullptr, "the path has no file name"},
        {"extname", {{"path", "/a/b.tar.gz"}}, "gz", ""},
        {"extname", {{"path", "/a/.hidden"}}, nullptr, "the path has no extension"},
        {"is_absolute", {{"path", "/a"}}, true, ""},
        {"is_absolute", {{"path", "a"}}, false, ""},
        {"is_absolute", {{"path", 1}}, nullptr, "the argument path must be a text"},
        {"split", {{"path", "/a"}}, nullptr, "unknown path operation split"},
    };
    for (const Case& c : cases) {
        // Folders are passed in, so the answers do not depend on the user running the tests.
        const auto result = run_path_operation(c.operation, c.args, folders());
        if (c.answer.is_null()) {
            ASSERT_FALSE(result.ok()) << c.operation << " " << c.args;
            EXPECT_EQ(result.error(), c.error) << c.operation << " " << c.args;
        } else {
            ASSERT_TRUE(result.ok()) << c.operation << " " << c.args << ": " << result.error();
            EXPECT_EQ(*result, c.answer) << c.operation << " " << c.args;
        }
    }
}

TEST(PathOperations, ResolveStartsFromTheWorkingFolder) {
    // "x" and "../y" reduce to "y" below the working folder. That folder differs from run to run,
    // so only the start and the end of the answer are compared.
    const auto resolved = run_path_operation("resolve", {{"paths", {"x", "../y"}}}, folders());
    ASSERT_TRUE(resolved.ok());
    const std::string text = resolved->get<std::string>();
    EXPECT_EQ(text.front(), '/');
    EXPECT_TRUE(text.ends_with("/y")) << text;
    // With an absolute first piece the working folder plays no part, so the whole answer can be
    // compared.
    EXPECT_EQ(run_path_operation("resolve", {{"paths", {"/a", "b"}}}, folders()).value(), "/a/b");
}

}  // namespace
}  // namespace tovrin::shell
