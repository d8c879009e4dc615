// The text of a reply body by the charset its Content-Type declares: UTF-8 by default (and for an
// unknown charset), other charsets converted with ICU; invalid sequences become U+FFFD. Pure
// functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovrin::moddb {

// The charset parameter of a Content-Type value, without quotes; nothing when there is none.
std::optional<std::string> declared_charset(std::string_view content_type);

// The body itself, not copied, when it is already valid UTF-8 text.
std::string decode_reply_body(std::string body, std::optional<std::string_view> content_type);

}  // namespace tovrin::moddb
