// The Content-Type the shell sends for an embedded file, chosen by its extension (ASCII case
// ignored). Module scripts only run with a JavaScript type, so the table must know every kind of
// file the front-end build writes; anything else is "application/octet-stream". Header-only so
// that the embedder and its tests share it; pure, any thread.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace tovrin::embed {

inline std::string_view content_type_for(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return "application/octet-stream";
    std::string ext;
    for (char c : path.substr(dot + 1)) ext.push_back(std::tolower(static_cast<unsigned char>(c)));
    struct Entry {
        std::string_view ext, type;
    };
    static constexpr Entry table[] = {
        {"html", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"json", "application/json"},
        {"map", "application/json"},
        {"txt", "text/plain; charset=utf-8"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"ico", "image/x-icon"},
        {"woff2", "font/woff2"},
        {"woff", "font/woff"},
        {"ttf", "font/ttf"},
        {"otf", "font/otf"},
        {"wasm", "application/wasm"},
    };
    for (const Entry& entry : table) {
        if (entry.ext == ext) return entry.type;
    }
    return "application/octet-stream";
}

}  // namespace tovrin::embed
