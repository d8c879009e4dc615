// SharedIconBytes: the bytes of one mod icon as the mods cache's icon store holds them. Shared and
// immutable, so whoever serves an icon keeps its bytes alive while a newer scan replaces the store.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tovrin::app {

using SharedIconBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

}  // namespace tovrin::app
