/*
 * Finds a reply header by scanning the list in order, ignoring letter case.
 */
#include "core/http/http_response.h"

#include <algorithm>
#include <cctype>

namespace tovrin::http {

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values other than EOF, which a plain char above 0x7F
        // can become.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// The view points into this response's headers and is valid only while they stay unchanged.
std::optional<std::string_view> HttpResponse::header(std::string_view name) const {
    for (const auto& h : headers)
        if (equal_ignoring_case(h.name, name)) return std::string_view(h.value);
    return std::nullopt;
}

}  // namespace tovrin::http
