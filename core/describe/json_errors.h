// The non-template half of core/describe/json.h (json_codec.cpp): reading primitives, and the
// error texts in serde's words ("invalid type: integer `3`, expected a string"), which other
// readers of JSON files share so that every damaged file is described alike.
//
// Pure functions; any thread. Needs no type description, so it builds wherever nlohmann does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/json/document.h"

namespace tovrin::json_detail {

using Json = nlohmann::ordered_json;
using json::Value;
// Why a value could not be read; empty when it was read.
using ReadError = std::optional<std::string>;

ReadError read_primitive(Value in, std::string& out);
ReadError read_primitive(Value in, bool& out);
ReadError read_primitive(Value in, std::int32_t& out);
ReadError read_primitive(Value in, std::uint32_t& out);
ReadError read_primitive(Value in, std::int64_t& out);
ReadError read_primitive(Value in, std::uint64_t& out);
ReadError read_primitive(Value in, double& out);
std::string invalid_type(Value got, std::string_view expected);
// `kind` followed by `name`, e.g. "struct WorldRecord". Out of line: g++ 12 warns wrongly about
// the inlined concatenation of the two.
std::string expected_kind(std::string_view kind, std::string_view name);
std::string invalid_length(std::size_t length, std::string_view expected);
std::string missing_field(std::string_view key);
std::string unknown_variant(std::string_view got, std::span<const std::string_view> expected);
// The members of `object` whose keys are not in `known`, in document order.
Json unknown_members(Value object, std::span<const std::string_view> known);
// Adds the members of `members` (an object, or null for none) to `object`, except keys it has.
void merge_members(Json& object, const Json& members);

}  // namespace tovrin::json_detail
