// The member-reading rules shared by every conversion of a Mod DB object into the manager's
// records (records.h). Each reader looks at one member of a Mod DB object and yields absent when
// the member is missing or of a type it does not accept; a value that is not an object has no
// members. The objects are json::Value handles, so one reader serves a Document's tape and a tree
// alike. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/document.h"
#include "core/json/json.h"

namespace tovrin::moddb {

using json::Json;
using json::Value;

// A string trimmed of Unicode white space, or a number's decimal text (an integer as written, a
// fraction in its shortest round-trip form); absent when blank.
std::optional<std::string> text_member(Value object, std::string_view key);

// The trimmed, non-blank strings of an array, in order; elements of other types skipped.
std::vector<std::string> text_list_member(Value object, std::string_view key);

// A number (a fraction cut toward zero, held at the signed 64-bit limits) or a string holding a
// decimal signed 64-bit integer after trimming.
std::optional<std::int64_t> integer_member(Value object, std::string_view key);
// The same rule applied to a value rather than a member.
std::optional<std::int64_t> integer_value(Value value);

// The integer rule clamped to 0..4294967295.
std::optional<std::uint32_t> count_member(Value object, std::string_view key);

// The text rule, then the Mod DB date conversion (mod_dates.h).
std::optional<double> date_member(Value object, std::string_view key);

// The text rule, kept only when it begins with "http://" or "https://" (exactly, lower case).
std::optional<std::string> link_member(Value object, std::string_view key);

// The link rule over a text that may be a path relative to the Mod DB site (older replies name
// logos and files so): a path is first resolved against `base` (scheme and host, no trailing
// "/"), a "//host/..." reference takes the base's scheme. Anything that is not then an http(s)
// address is absent, so a relative path never reaches the page.
std::optional<std::string> site_link_member(Value object, std::string_view key,
                                            std::string_view base);
std::optional<std::string> site_link(std::string_view text, std::string_view base);

// Whether `text` begins with "http://" or "https://".
bool is_web_link(std::string_view text);

}  // namespace tovrin::moddb
