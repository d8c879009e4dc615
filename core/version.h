// Version helpers: free version texts (version resources, manifests, release records, modlists,
// world records) turned into plain dotted numbers, split into numbers, and compared to decide
// whether one version counts as newer. Pure functions; no state, no locks, any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

// One to four groups of ASCII digits joined by ".", digits exactly as written (leading zeros
// kept). Every other character ends a group, so letters and signs vanish and a pre-release number
// becomes a further group ("v1.21.5-rc.2" gives "1.21.5.2"); white space after the first digit
// ends the version ("1.21.5 (build 3)" gives "1.21.5"). None when the text has no ASCII digit.
std::optional<std::string> normalize_version(std::string_view text);

// The groups of a normalised version as signed 32-bit numbers, in order; none when a group is out
// of range or not a number.
std::optional<std::vector<std::int32_t>> version_numbers(std::string_view normalised);

// Whether `candidate` counts as newer than `current`. A blank candidate never is; against an
// absent current any candidate with a digit is. Versions are compared by their numbers (a missing
// group counts as 0); texts without digits, or with numbers out of range, are newer exactly when
// they differ ignoring ASCII case.
bool version_differs(std::optional<std::string_view> candidate,
                     std::optional<std::string_view> current);

}  // namespace tovrin
