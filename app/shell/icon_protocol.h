// The icon protocol: "tovrin://localhost/icon/<key>" answers with the bytes of an installed mod's
// icon, which the mods scan keeps in memory under its icon key.
//
// `serve_icon` turns a request path into a response; the icons come from a lookup callback (the
// mods cache's icon store in the running manager), so these rules hold without a window. Only the
// path is read: method, headers, query and body of a request do not matter.
//   - every leading "/" is removed; what remains must begin with "icon/" and the key is the rest,
//     byte for byte (no percent-decoding, no case folding);
//   - a key the lookup does not know (the empty key included) is 404 with no headers and no body;
//   - a known key is 200 with the bytes unchanged, the sniffed Content-Type, "Cache-Control:
//     max-age=3600" and "X-Content-Type-Options: nosniff". The bytes come from mod files, so the
//     type is only ever one of the fixed image types below or "application/octet-stream", and the
//     web view is told not to guess another (an icon must never be taken for a page of our origin).
// The lookup is called once per request, on the calling thread; it must hand out shared bytes so
// that a response keeps its icon alive while the store is replaced. Pure apart from the lookup.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/state/icon_lookup.h"

namespace tovrin::app {

struct IconResponse {
    int status = 404;
    std::vector<std::pair<std::string, std::string>> headers;  // in the order they are sent
    SharedIconBytes body;                                      // null for 404
};

// The icon key a request path asks for, or nothing when the path is not an icon address.
std::optional<std::string_view> icon_key_from_path(std::string_view path);

// "image/png", "image/jpeg", "image/gif", "image/webp" or "application/octet-stream".
std::string_view sniff_icon_type(std::span<const std::uint8_t> bytes);

// The whole answer to a request for `path` (an empty path counts as "/").
IconResponse serve_icon(std::string_view path, const IconLookup& lookup);

}  // namespace tovrin::app
