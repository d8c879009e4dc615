/*
 * Checks the context the application starts from: its names, window settings, content policy,
 * access table and icons. The icon tests also pass in handmade embedded files, compressed by the
 * helpers here, to reach the failures that the real embedded icons do not show.
 */
#include "app/config/app_context.h"

#include <brotli/encode.h>

#include <gtest/gtest.h>

#include "app/config/content_security_policy.h"
#include "app/config/moddb_configuration.h"

namespace tovrin::app {
namespace {

std::string brotli(std::string_view bytes) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
    // The size goes in as the room available and comes back as the number of bytes written, hence
    // the resize below.
    std::size_t size = out.size();
    BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                          bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                          reinterpret_cast<std::uint8_t*>(out.data()));
    out.resize(size);
    return out;
}

// The span only views the string, so the string has to outlive every EmbeddedFile that uses it.
std::span<const unsigned char> span_of(const std::string& bytes) {
    return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

TEST(AppContextTest, DescribesTheManagerAndItsOneWindow) {
    const AppContext context = build_app_context(embedded_frontend());
    EXPECT_EQ(context.config.product_name, "Tovrin");
    EXPECT_EQ(context.config.identifier, "com.kelpwood.tovrin");
    const WindowConfig& window = context.config.window;
    EXPECT_EQ(window.label, "main");
    EXPECT_EQ(window.url, "index.html");
    EXPECT_EQ(window.title, "Tovrin");
    EXPECT_EQ(window.width, 1280);
    EXPECT_EQ(window.height, 800);
    EXPECT_EQ(window.min_width, 720);
    EXPECT_EQ(window.min_height, 600);
    EXPECT_TRUE(window.drag_drop_enabled);
    EXPECT_EQ(context.config.content_security_policy, content_security_policy(moddb_file_host_address()));
    // Comparing addresses shows that the context points at the frontend it was given and holds no
    // copy, so that frontend has to outlive the context.
    EXPECT_EQ(context.frontend, &embedded_frontend());
    EXPECT_EQ(context.package.name, "Tovrin");
    EXPECT_EQ(context.package.version.text(), "3.0.2");
    EXPECT_EQ(context.package.authors, "Kelpwood");
    EXPECT_EQ(context.package.package_name, "tovrin");
    EXPECT_TRUE(context.access.allows("plugin:dialog|open", "main", true));
}

TEST(AppContextTest, WindowIconsAreTheEmbeddedPngImages) {
    const AppContext context = build_app_context(embedded_frontend());
    ASSERT_EQ(context.window_icons.size(), 3u);
    for (const std::string& png : context.window_icons) {
        EXPECT_TRUE(std::string_view(png).starts_with("\x89PNG\r\n\x1a\n"));
    }
}

TEST(AppContextTest, IconsThatAreNoPngImagesLeaveTheWindowWithoutAnIcon) {
    const std::string gif = brotli("GIF89a");
    // The path and type both say PNG while the content is a GIF header, so the refusal has to come
    // from the decompressed bytes.
    const EmbeddedFile files[] = {{"/icon.png", "image/png", span_of(gif), 6}};
    const EmbeddedFiles icons{files, {}};
    const auto loaded = load_window_icons(icons);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), "/icon.png is not a PNG image");
    // The same icons that make the loader fail still give a usable context, only with an empty
    // icon list.
    EXPECT_TRUE(build_app_context(embedded_frontend(), icons).window_icons.empty());

    const auto none = load_window_icons(EmbeddedFiles{});
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error(), "no icon image is embedded");
}

}  // namespace
}  // namespace tovrin::app
