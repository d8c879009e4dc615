// A total order of version texts for lists shown newest first. version_differs answers "is this
// one newer" and is no ordering (a text without digits and "1.0" are each newer than the other),
// so sorting with it is undefined; this order agrees with it wherever it is one: versions whose
// numbers can be read, newest first by their numbers (a missing group counting as 0), and after
// them every other text. Versions of equal rank are left for the caller's tie-break. Pure
// functions; any thread.
#pragma once

#include <string_view>

namespace tovrin::moddb {

// Negative when `a` comes before `b` (is newer, or readable where `b` is not), positive when
// after, 0 when they rank equal.
int compare_newest_first(std::string_view a, std::string_view b);

}  // namespace tovrin::moddb
