// Everything the manager has on one mod for the details view (ModDbDetails): its ModDbInfo for
// the current target, the description HTML exactly as the Mod DB sent it, the versions kept in
// the mod library (CachedVersion, newest first) and the lookup's error.
//
// Blocking (one lookup, lookup.h); any thread; the library is only read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/describe/describe.h"
#include "core/environment/detected_environment.h"
#include "core/moddb/client.h"
#include "core/moddb/model.h"

namespace tovrin::moddb {

struct CachedVersion {
    std::string version;
    std::string path;
    double sizeBytes = 0;

    bool operator==(const CachedVersion&) const = default;
};

struct ModDbDetails {
    std::optional<ModDbInfo> info;
    std::optional<std::string> descriptionHtml;
    std::vector<CachedVersion> cachedVersions;
    std::optional<std::string> error;
};

// The versions of `mod_id` in the library: each version folder that holds a release file, then
// each loose "{version}.zip" not listed yet; newest first (ties by text, byte order).
std::vector<CachedVersion> list_cached_versions(const std::filesystem::path& library,
                                                std::string_view mod_id);

ModDbDetails mod_details(const ModDbClient& client, const DetectedEnvironment& environment,
                         const std::string& mod_id, bool force);

}  // namespace tovrin::moddb

namespace tovrin {

template <>
inline constexpr auto describe<moddb::CachedVersion> = desc::record(
    "CachedVersion", desc::doc("A version of a mod kept in the mod library."),
    desc::field("version", &moddb::CachedVersion::version),
    desc::field("path", &moddb::CachedVersion::path),
    desc::field("sizeBytes", &moddb::CachedVersion::sizeBytes));

template <>
inline constexpr auto describe<moddb::ModDbDetails> = desc::record(
    "ModDbDetails", desc::doc("Everything the manager has on one mod."),
    desc::field("info", &moddb::ModDbDetails::info),
    desc::field("descriptionHtml", &moddb::ModDbDetails::descriptionHtml,
                desc::doc("The Mod DB's description as HTML, unsanitized.")),
    desc::field("cachedVersions", &moddb::ModDbDetails::cachedVersions,
                desc::doc("Versions kept in the mod library, newest first.")),
    desc::field("error", &moddb::ModDbDetails::error));

}  // namespace tovrin
