/*
 * Builds the name in one pass: an underscore sets a flag that the next other character clears, so
 * "a__b" gives "aB" and "a_1b" gives "a1b".
 */
#include "core/describe/naming.h"

namespace tovrin {

std::string lower_camel_case(std::string_view snake_case) {
    std::string out;
    out.reserve(snake_case.size());
    bool upper_next = false;
    for (char c : snake_case) {
        if (c == '_') {
            upper_next = true;
            continue;
        }
        if (upper_next && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        upper_next = false;
        out += c;
    }
    return out;
}

}  // namespace tovrin
