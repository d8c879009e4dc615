// Files built into the executable: the front end (every file of the page's build output) and the
// window icons. A table is written at build time by tools/embed, which stores each body
// Brotli-compressed: the best ratio of the two packaged codecs, and its decoder is fast enough to
// unpack a file on every request. The web view's custom-scheme responses are handed over as they
// stand (no Content-Encoding is decoded on that path), so the shell unpacks before it answers.
//
// The tables are constants of the executable: any thread, no locks, never changed.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/result.h"

namespace tovrin::app {

struct EmbeddedFile {
    std::string_view path;                      // "/index.html", "/assets/index-2lAnlsG0.js"
    std::string_view content_type;              // what the shell sends as Content-Type
    std::span<const unsigned char> compressed;  // the Brotli stream
    std::size_t size = 0;                       // bytes once unpacked
};

struct EmbeddedFiles {
    std::span<const EmbeddedFile> files;  // sorted by path
    // "'sha256-…'" of each inline script of "/index.html", in document order (usually none).
    std::span<const std::string_view> inline_script_hashes;

    // The file stored under exactly `path`; null when there is none.
    const EmbeddedFile* find(std::string_view path) const;
};

// The unpacked bytes of `file`; an error text when the stream is damaged or of another size.
Result<std::string, std::string> unpack(const EmbeddedFile& file);

// The page's build output ("/index.html" among it).
const EmbeddedFiles& embedded_frontend();

// The window icons, PNG images ("/tovrin-32.png", "/tovrin-128.png", "/tovrin-256.png").
const EmbeddedFiles& embedded_window_icons();

}  // namespace tovrin::app
