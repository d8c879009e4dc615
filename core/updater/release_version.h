// The versions of the release check: Semantic Versioning 2.0.0 texts as release tags, manifests
// and the running manager write them, and the order in which releases count as newer.
//
// Pure functions on values; any thread.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::updater {

struct ReleaseVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> pre;    // pre-release identifiers, empty when there are none
    std::vector<std::string> build;  // build-metadata identifiers, empty when there are none

    // Equal in every part, build metadata included, each identifier spelled the same.
    bool operator==(const ReleaseVersion&) const = default;
};

// MAJOR.MINOR.PATCH (decimal, no leading zeros, each within 64 bits), then optionally "-" and
// dot-separated pre-release identifiers, then optionally "+" and build identifiers. Identifiers are
// non-empty ASCII letters, digits and "-"; numeric pre-release identifiers have no leading zeros.
// Nothing else is accepted.
std::optional<ReleaseVersion> parse_semantic_version(std::string_view text);

// `parse_release_version`: white space trimmed at both ends, every leading "v" or "V" removed
// (vV3.1.0 reads as 3.1.0), the rest read as a semantic version.
std::optional<ReleaseVersion> parse_release_version(std::string_view text);

// The canonical text, without any "v": 3.1.0-rc.1+build.5.
std::string version_text(const ReleaseVersion& version);

// Release order: major, minor, patch; then pre-release precedence (none ranks above any);
// then build metadata, which ranks a version with it above the same version without it.
std::strong_ordering compare_release_versions(const ReleaseVersion& a, const ReleaseVersion& b);

}  // namespace tovrin::updater
