// The text members of store records and list files read in place, for readers that take a
// json::Value (a Document's tape or a tree alike).
//
// Pure functions; any thread. A string_view returned points into what `object` points into.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/document.h"

namespace tovrin::modlists {

// The text of member `key` of `object` with Unicode white space trimmed from both ends; empty
// when `object` is no object, the member is missing or no string, or the text is blank.
std::string_view trimmed_text_view(json::Value object, std::string_view key);

// The same text copied; none in those cases.
std::optional<std::string> trimmed_text_field(json::Value object, std::string_view key);

// The members of `object` named `keys`, found in one pass over its members (a record's many
// lookups would each walk them again): element i is the member keys[i], none when absent or
// when `object` is no object. Keys of a parsed value are distinct, so the first match is the
// only one.
template <std::size_t N>
std::array<std::optional<json::Value>, N> pick_members(json::Value object,
                                                       const std::array<std::string_view, N>& keys) {
    std::array<std::optional<json::Value>, N> found;
    for (const auto member : object.members()) {
        for (std::size_t i = 0; i < N; ++i) {
            if (!found[i] && member.key() == keys[i]) {
                found[i] = member.value();
                break;
            }
        }
    }
    return found;
}

// The text of a picked member, trimmed; empty (or none) when it is absent, no string or blank.
std::string_view trimmed_text_view(const std::optional<json::Value>& member);
std::optional<std::string> trimmed_text_field(const std::optional<json::Value>& member);

}  // namespace tovrin::modlists
