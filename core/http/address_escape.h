// Making an address written by hand (or by a server that does not encode) fit to send: the bytes
// that cannot stand in an address as they are get percent-encoded, and nothing else changes.
//
// The Mod DB writes a release's file name into its download link as it is ("...?dl=My Mod
// 1.0.zip"), so blanks, "#", "%", "+" and non-ASCII letters reach us raw; sent as they are, the
// request is refused or the server reads another name. Pure function; any thread.
#pragma once

#include <string>
#include <string_view>

namespace tovrin::http {

// `address` with its scheme and host part ("scheme://host:port", up to the first "/", "?" or "#")
// copied as they are, and after them:
//   - a "%" followed by two hex digits (an escape already made) kept; any other "%" as "%25";
//   - controls, blanks, bytes above 0x7F and the characters no address may hold raw
//     (" < > \ ^ ` { | }) as "%" and two upper-case hex digits;
//   - in the query (after the first "?"): "#" as "%23" and "+" as "%2B", so that a file name
//     holding them arrives whole and with its plus signs (a download link has no use for a
//     fragment, and a query's "+" would read as a blank);
//   - "/", "?", "&", "=" and the other characters kept, so the address keeps its structure.
// A "#" before any "?" starts the fragment, which is escaped like the path.
std::string escape_address(std::string_view address);

}  // namespace tovrin::http
