#include "app/shell/icon_protocol.h"

#include <cstring>

namespace tovrin::app {

namespace {

constexpr std::string_view icon_prefix = "icon/";

bool starts_with_bytes(std::span<const std::uint8_t> bytes, std::size_t offset,
                       std::string_view expected) {
    return bytes.size() >= offset + expected.size() &&
           std::memcmp(bytes.data() + offset, expected.data(), expected.size()) == 0;
}

}  // namespace

std::optional<std::string_view> icon_key_from_path(std::string_view path) {
    const std::size_t first = path.find_first_not_of('/');
    const std::string_view rest =
        first == std::string_view::npos ? std::string_view{} : path.substr(first);
    if (rest.size() < icon_prefix.size() || !rest.starts_with(icon_prefix)) return std::nullopt;
    return rest.substr(icon_prefix.size());
}

std::string_view sniff_icon_type(std::span<const std::uint8_t> bytes) {
    const std::size_t n = bytes.size();
    if (starts_with_bytes(bytes, 0, "\x89PNG")) return "image/png";
    if (n < 2) return "application/octet-stream";
    if (bytes[0] == 0xFF && bytes[1] == 0xD8) return "image/jpeg";
    if (starts_with_bytes(bytes, 0, "GIF8")) return "image/gif";
    if (n >= 13 && starts_with_bytes(bytes, 8, "WEBP")) return "image/webp";
    return "application/octet-stream";
}

IconResponse serve_icon(std::string_view path, const IconLookup& lookup) {
    const auto key = icon_key_from_path(path.empty() ? std::string_view("/") : path);
    if (!key || !lookup) return {};
    SharedIconBytes bytes = lookup(*key);
    if (!bytes) return {};
    IconResponse response;
    response.status = 200;
    response.headers = {{"Content-Type", std::string(sniff_icon_type(*bytes))},
                        {"Cache-Control", "max-age=3600"},
                        {"X-Content-Type-Options", "nosniff"}};
    response.body = std::move(bytes);
    return response;
}

}  // namespace tovrin::app
