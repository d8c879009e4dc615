// A list of config files in which no file stands twice: a file equal in all four fields (byte for
// byte, absent equal to absent) to one already held is not added again. The files are found by a
// hash of their fields, so adding n files costs time in proportion to n and their sizes.
//
// Borrows the vector it fills, which must outlive it and change only through it. Not thread-safe;
// one thread at a time.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/modlists/format/modlist.h"

namespace tovrin::modlists {

class DistinctConfigs {
public:
    // Starts from what `held` holds already (repeats in it stay).
    explicit DistinctConfigs(std::vector<ModlistConfig>& held);

    // Appends `config` unless an equal file is held; true when it was appended.
    bool add(ModlistConfig config);

private:
    std::vector<ModlistConfig>& held_;
    std::unordered_multimap<std::size_t, std::size_t> by_hash_;  // hash -> place in held_
};

}  // namespace tovrin::modlists
