// The standard reason phrases of HTTP statuses, for messages that show a status the way people
// know it ("400 Bad Request"). Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace tovrin::http {

// The standard phrase of `status`; empty for a status without one.
std::string_view reason_phrase(long status);

// "404 Not Found", or the number alone when the status has no standard phrase.
std::string status_with_reason(long status);

}  // namespace tovrin::http
