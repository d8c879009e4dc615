// The embedded front end against the page's build output it was made from, and the embedder's
// own rules (inline scripts and their policy hashes, content types, the placeholder page).
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "app/config/embedded_files.h"
#include "support/temp_dir.h"
#include "tools/embed/content_type.h"
#include "tools/embed/inline_scripts.h"

namespace tovrin::app {
namespace {

namespace fs = std::filesystem;

// The folder is found from a macro set when the test is compiled, and line up with it what the
// paths below are made relative to.
const fs::path ui_dist = fs::path(TOVRIN_SOURCE_DIR) / "ui" / "dist";

// The table is compared in both directions: the walk over the folder finds files that were left
// out or changed, and the set comparison after it finds entries whose file is gone from the
// folder.
TEST(EmbeddedFrontendTest, HoldsEveryFileOfTheBuildOutputUnchanged) {
    const EmbeddedFiles& frontend = embedded_frontend();
    // This stands before the skip on purpose: a page at /index.html has to be there with a real
    // build and with the placeholder alike.
    ASSERT_NE(frontend.find("/index.html"), nullptr);
    if (!fs::is_directory(ui_dist))
        GTEST_SKIP() << "ui/dist is not built; a placeholder is embedded";

    std::set<std::string> on_disk;
    for (const auto& entry : fs::recursive_directory_iterator(ui_dist)) {
        if (!entry.is_regular_file()) continue;
        // Table paths start with a slash and use forward slashes, so ui/dist/assets/a.js is looked
        // up as "/assets/a.js".
        const std::string path = "/" + entry.path().lexically_relative(ui_dist).generic_string();
        on_disk.insert(path);
        const EmbeddedFile* file = frontend.find(path);
        ASSERT_NE(file, nullptr) << path << " is not embedded (rebuild after `npm run build`)";
        // The embedded form has to go through unpack before it can be compared with the file. A
        // failed unpack ends the test here, because `*bytes` below needs a value.
        const auto bytes = unpack(*file);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        EXPECT_EQ(*bytes, testing::read_file(entry.path())) << path;
        EXPECT_EQ(file->content_type, embed::content_type_for(path));
    }
    std::set<std::string> embedded;
    for (const EmbeddedFile& file : frontend.files) embedded.insert(std::string(file.path));
    EXPECT_EQ(embedded, on_disk);

    // The expected hashes are worked out afresh from the page on disk. They are compared as a
    // list, so their order in the page counts, and so does a script that occurs twice.
    const std::string index = testing::read_file(ui_dist / "index.html");
    std::vector<std::string> expected;
    for (std::string_view script : embed::inline_scripts(index)) {
        expected.push_back(embed::csp_script_hash(script));
    }
    EXPECT_EQ(std::vector<std::string>(frontend.inline_script_hashes.begin(),
                                       frontend.inline_script_hashes.end()),
              expected);
}

TEST(EmbeddedFrontendTest, FindsOnlyExactPaths) {
    const EmbeddedFiles& frontend = embedded_frontend();
    // A lookup does no tidying of the path: a missing leading slash, another case, a trailing
    // slash and an empty path each give null.
    EXPECT_EQ(frontend.find("index.html"), nullptr);
    EXPECT_EQ(frontend.find("/INDEX.HTML"), nullptr);
    EXPECT_EQ(frontend.find("/index.html/"), nullptr);
    EXPECT_EQ(frontend.find(""), nullptr);
    EXPECT_EQ(frontend.find("/index.html")->content_type, "text/html; charset=utf-8");
}

TEST(EmbedToolTest, InlineScriptsOfAPage) {
    // Three scripts count. The '>' inside the quoted data-x does not end its tag, tag names match
    // in either case, and a tab may follow the name or a blank precede the closing '>'. Left out
    // are scripts with a src, even when they have a body, the one inside a comment, and the longer
    // tag name "scripts". The empty element still counts and gives an empty text.
    const std::string page =
        "<!doctype html><html><head>\n"
        "<script type=\"module\" crossorigin src=\"/assets/a.js\"></script>\n"
        "<!-- <script>not a script</script> -->\n"
        "<SCRIPT data-x='a>b'>first()</SCRIPT >\n"
        "<script\ttype=module>second()\n</script>\n"
        "<scripts>not one either</scripts>\n"
        "<script src=x.js>ignored()</script>\n"
        "<script></script>\n"
        "</head></html>";
    EXPECT_EQ(embed::inline_scripts(page),
              (std::vector<std::string_view>{"first()", "second()\n", ""}));
    EXPECT_TRUE(embed::inline_scripts("<p>no scripts</p>").empty());
    // Without an end tag there is no script to report, so the rest of the page is not taken for
    // one.
    EXPECT_TRUE(embed::inline_scripts("<script>never closed").empty());
}

TEST(EmbedToolTest, PolicyHashesAsTheBrowserComputesThem) {
    // The hash every guide to content security policies shows for alert('Hello, world.');
    EXPECT_EQ(embed::csp_script_hash("alert('Hello, world.');"),
              "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
    // An empty script has a hash of its own, which matters because inline_scripts reports empty
    // elements too.
    EXPECT_EQ(embed::csp_script_hash(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
    // The HTML parser turns CR LF and lone CR into LF before the script is hashed.
    EXPECT_EQ(embed::csp_script_hash("a();\r\nb();\rc();"),
              embed::csp_script_hash("a();\nb();\nc();"));
    // The opening quote and "sha256-" take 8 characters, the Base64 form of a 32-byte digest takes
    // 44, and the closing quote takes 1.
    EXPECT_EQ(embed::csp_script_hash("x").size(), 8u + 44u + 1u);
}

TEST(EmbedToolTest, ContentTypes) {
    struct Case {
        std::string_view path, type;
    };
    // The extension is matched without regard to case and is taken from the last part of the path,
    // so the dot in "/dir.d/file" does not count. A name with no extension or an unlisted one gets
    // the general binary type.
    const Case cases[] = {
        {"/index.html", "text/html; charset=utf-8"},
        {"/assets/index-2lAnlsG0.js", "text/javascript; charset=utf-8"},
        {"/assets/STYLE.CSS", "text/css; charset=utf-8"},
        {"/fonts/icons.woff2", "font/woff2"},
        {"/logo.svg", "image/svg+xml"},
        {"/data.json", "application/json"},
        {"/README", "application/octet-stream"},
        {"/dir.d/file", "application/octet-stream"},
        {"/archive.tar.gz", "application/octet-stream"},
    };
    for (const Case& c : cases) EXPECT_EQ(embed::content_type_for(c.path), c.type) << c.path;
}

// The embedder itself, run as the build runs it.
class EmbedToolRunTest : public ::testing::Test {
protected:
    // The build passes in only the devtool's path, so the embedder is looked for in the same
    // folder. The tests skip when it is not there.
    static fs::path tool() { return fs::path(TOVRIN_DEVTOOL).parent_path() / "tovrin-embed"; }

    // The command goes through the shell, so an argument with a blank in it would be split. Each
    // run overwrites the stderr file, which means a test has to read it before the next run. The
    // result is the tool's exit code, or -1 when the shell did not exit normally.
    int run(const std::string& arguments) {
        const std::string command =
            tool().string() + " " + arguments + " 2>" + (dir_ / "stderr").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testing::TempDir dir_;
};

TEST_F(EmbedToolRunTest, WritesEveryFileAndTheInlineScriptHash) {
    if (!fs::exists(tool())) GTEST_SKIP() << "tovrin-embed is not built beside the devtool";
    dir_.write("dist/index.html", "<html><script>alert('Hello, world.');</script></html>");
    // The blank in this name reaches the tool through its walk of the folder, not through the
    // command line, so it needs no quoting.
    dir_.write("dist/assets/a b.js", "export {}");
    const fs::path out = dir_ / "out" / "table.cpp";
    ASSERT_EQ(
        run("--root " + (dir_ / "dist").string() + " --function my_table --out " + out.string()), 0)
        << testing::read_file(dir_ / "stderr");
    const std::string source = testing::read_file(out);
    EXPECT_NE(source.find("const EmbeddedFiles& my_table()"), std::string::npos);
    // The last number is the file's size in bytes: "export {}" has 9. This file is body_0 and the
    // page is body_1, so the entries are numbered in path order, not in the order the test wrote
    // them.
    EXPECT_NE(source.find("{\"/assets/a b.js\", \"text/javascript; charset=utf-8\", body_0, 9}"),
              std::string::npos)
        << source;
    // The page is 53 bytes: 14 for the opening tags, 23 for the script and 16 for the closing
    // tags.
    EXPECT_NE(source.find("{\"/index.html\", \"text/html; charset=utf-8\", body_1, 53}"),
              std::string::npos);
    EXPECT_NE(source.find("\"'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='\""),
              std::string::npos);
}

TEST_F(EmbedToolRunTest, AMissingFolderIsAPlaceholderPageOnlyWhenAskedFor) {
    if (!fs::exists(tool())) GTEST_SKIP() << "tovrin-embed is not built beside the devtool";
    const fs::path out = dir_ / "table.cpp";
    const std::string missing = (dir_ / "no-dist").string();
    // Without the placeholder option a missing folder ends the run with code 1, so a build cannot
    // go on without its page unnoticed. The message is read before the next run replaces it.
    EXPECT_EQ(run("--root " + missing + " --function t --out " + out.string()), 1);
    EXPECT_NE(testing::read_file(dir_ / "stderr").find("no folder"), std::string::npos);
    ASSERT_EQ(
        run("--root " + missing + " --function t --out " + out.string() + " --placeholder-page"),
        0);
    EXPECT_NE(testing::read_file(out).find("{\"/index.html\", \"text/html; charset=utf-8\""),
              std::string::npos);
    // The function and output options are missing here. The exit code is the same 1 as for a
    // missing folder, so the code alone does not tell the two apart.
    EXPECT_EQ(run("--root " + missing), 1);  // usage
}

}  // namespace
}  // namespace tovrin::app
