// The browser cards' own Mod DB pictures, by lower-case mod id: from the client's memory for a
// week, else from the cached single-mod record (any age), else asked of the Mod DB four requests
// at a time. A failed request is remembered for ten minutes (the id answers null meanwhile);
// ids that could not be looked up in this call (a failure now, or offline) are left out.
//
// Blocking; any thread. Locks of the client's ThumbnailMemory: the map's mutex is held over the
// pass through the ids and over recording the answers, never while requests are in flight.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/moddb/client.h"

namespace tovrin::moddb {

inline constexpr double thumb_keep_ms = 604'800'000;      // 7 days
inline constexpr double thumb_retry_pause_ms = 600'000;   // 10 minutes

using ThumbnailReply = std::map<std::string, std::optional<std::string>>;

ThumbnailReply browse_thumbnails(const ModDbClient& client, const std::vector<std::string>& mod_ids);

}  // namespace tovrin::moddb
