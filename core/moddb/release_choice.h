// Which release of a mod to fetch, and whether its download address may be used. Pure functions;
// any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/moddb/model.h"
#include "core/moddb/moddb_error.h"
#include "core/result.h"

namespace tovrin::moddb {

inline constexpr std::string_view no_matching_release_text =
    "No matching release was found on the Mod DB.";

// The first release whose version equals `wanted` ignoring ASCII case, or, when both normalise,
// has the same normalised form and no ASCII letter in its own version.
const ModDbRelease* find_release(const std::vector<ModDbRelease>& releases,
                                 std::string_view wanted);

// The release to fetch: the requested version; else the update offer for the installed version;
// else, for a fresh install, the newest compatible release or the newest release. None when
// nothing fits.
const ModDbRelease* choose_release(const ModDbInfo& info,
                                   const std::optional<std::string>& installed_version,
                                   const std::optional<std::string>& requested_version);

// The address to download from: "https://" addresses unchanged; "http://" to a loopback host
// unchanged only when `allow_loopback_http` (a local fake Mod DB in tests), otherwise upgraded to
// "https://"; anything else Unexpected "refused to download from an insecure address: {}". The
// address given back has the bytes that cannot be sent as they are percent-encoded
// (http::escape_address): the Mod DB writes file names into its links unencoded.
Result<std::string, ModDbError> checked_download_address(std::string_view download_url,
                                                         bool allow_loopback_http);

}  // namespace tovrin::moddb
