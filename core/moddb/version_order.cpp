/*
 * Ranks version texts for sorting: readable_numbers turns each text into number groups, and
 * compare_newest_first compares them group by group.
 */
#include "core/moddb/version_order.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/version.h"

namespace tovrin::moddb {

namespace {

std::optional<std::vector<std::int32_t>> readable_numbers(std::string_view text) {
    const auto normal = normalize_version(text);
    if (!normal) return std::nullopt;
    return version_numbers(*normal);
}

}  // namespace

int compare_newest_first(std::string_view a, std::string_view b) {
    const auto na = readable_numbers(a);
    const auto nb = readable_numbers(b);
    if (!na || !nb) return na ? -1 : nb ? 1 : 0;
    const std::size_t groups = std::max(na->size(), nb->size());
    for (std::size_t i = 0; i < groups; ++i) {
        // Groups 1, 2 against 1, 2, 1 meet as 0 and 1 in the third round, which returns 1, so the
        // shorter version comes later.
        const auto ga = i < na->size() ? (*na)[i] : 0;
        const auto gb = i < nb->size() ? (*nb)[i] : 0;
        if (ga != gb) return ga > gb ? -1 : 1;
    }
    return 0;
}

}  // namespace tovrin::moddb
