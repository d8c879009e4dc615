// Unicode White_Space: the test for one code point and trimming of UTF-8 text. Pure functions;
// any thread. Shared by the file-name cleaning and the version helpers.
#pragma once

#include <string_view>

namespace tovrin {

// Whether `cp` has the Unicode property White_Space.
bool is_white_space(char32_t cp);

// `text` without the White_Space code points at either end (a view into `text`).
std::string_view trim_white_space(std::string_view text);

// Whether `text` is empty or holds only White_Space.
bool is_blank(std::string_view text);

}  // namespace tovrin
