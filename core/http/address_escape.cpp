/*
 * Percent-encodes an address in a single pass. The scheme and host are copied first; each later
 * byte is then kept or escaped, depending on the byte and on whether the scan has entered the
 * query or the fragment. Escapes already present are kept, so a second run over the result changes
 * nothing.
 */
#include "core/http/address_escape.h"

namespace tovrin::http {

namespace {

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool needs_escape(unsigned char byte) {
    if (byte <= 0x20 || byte >= 0x7F) return true;
    return std::string_view("\"<>\\^`{|}").find(static_cast<char>(byte)) != std::string_view::npos;
}

void append_escape(std::string& out, unsigned char byte) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 0x0F];
}

// Where the part after the scheme and host begins.
std::size_t end_of_host(std::string_view address) {
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) return 0;
    const std::size_t end = address.find_first_of("/?#", scheme + 3);
    return end == std::string_view::npos ? address.size() : end;
}

}  // namespace

std::string escape_address(std::string_view address) {
    const std::size_t start = end_of_host(address);
    std::string out(address.substr(0, start));
    out.reserve(address.size() + 16);
    bool in_query = false;
    bool in_fragment = false;
    for (std::size_t i = start; i < address.size(); ++i) {
        const char c = address[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%') {
            // The bound keeps both digits inside the address: a final "%4" becomes "%254", while
            // "%2B" is copied whole so that it does not turn into "%252B".
            if (i + 2 < address.size() && is_hex(address[i + 1]) && is_hex(address[i + 2])) {
                out.append(address.substr(i, 3));
                i += 2;
            } else {
                append_escape(out, byte);
            }
        } else if (needs_escape(byte) || (in_query && (c == '#' || c == '+'))) {
            append_escape(out, byte);
        } else {
            // At most one flag is ever set: a "?" inside the fragment starts no query, and a "#"
            // inside the query was escaped above.
            if (c == '?' && !in_fragment) in_query = true;
            if (c == '#' && !in_query) in_fragment = true;
            out += c;
        }
    }
    return out;
}

}  // namespace tovrin::http
