// What a ModDbClient remembers of the browser cards' pictures: the links it learned (Thumb, by
// lower-case mod id; read from the cache entry "thumbnails" at the first call, then kept in
// memory) and the time of the last failed request per id (memory only). Lock order: the map's
// mutex first, the failures' mutex inside it. Used by thumbnails.h.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/describe/describe.h"

namespace tovrin::moddb {

struct Thumb {
    std::optional<std::string> url;
    double at = 0;  // when the link was learned, Unix milliseconds
};

using ThumbMap = std::map<std::string, Thumb>;

struct ThumbnailMemory {
    std::mutex map_mutex;
    std::optional<ThumbMap> map;
    std::mutex failures_mutex;
    std::map<std::string, double> failures;
};

}  // namespace tovrin::moddb

namespace tovrin {

template <>
inline constexpr auto describe<moddb::Thumb> =
    desc::record("Thumb", desc::field("url", &moddb::Thumb::url),
                 desc::field("at", &moddb::Thumb::at));

}  // namespace tovrin
