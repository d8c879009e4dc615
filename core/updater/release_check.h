// `check_for_update`: is there a release of the manager newer than the running one, and can it
// be installed in place?
//
// Reads the release list of the manager's repository from the release interface, picks the newest
// eligible release, reads its "latest.json" manifest, and keeps the successful answer in `cache`
// for an hour (a fresh answer is returned without any request). Failures end the check with their
// text and leave the cache as it was; manifest problems never fail it. Blocking, on the caller's
// thread; the cache's lock is never held across a request. Two checks that miss the cache together
// both ask the feed; the later one's answer stays.
#pragma once

#include <string>

#include "core/result.h"
#include "core/updater/release_records.h"
#include "core/updater/update_check_cache.h"
#include "core/updater/updater_setup.h"

namespace tovrin::updater {

// The path and query of the release list below the release interface's address.
inline constexpr std::string_view release_list_path = "/repos/Kelpwood/Tovrin/releases?per_page=20";

Result<UpdateAnswer, std::string> check_for_update(const UpdaterSetup& setup,
                                                   UpdateCheckCache& cache = update_check_cache());

}  // namespace tovrin::updater
