// The player's own publishing slots as the store holds them (/users/{playerKey}/{slot}) and as
// the page sees them (SlotInfo), the summary record made from a published content, and new
// registry ids.
//
// Pure functions over JSON values, apart from new_uuid_v4 (the system's random source); any
// thread. Declared once for JSON, the type registry and the page's TypeScript.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/describe/describe.h"
#include "core/json/json.h"

namespace tovrin::cloud {

inline constexpr std::array<std::string_view, 5> slot_names = {"slot1", "slot2", "slot3", "slot4",
                                                               "slot5"};
bool is_slot_name(std::string_view name);

struct SlotInfo {
    std::string slot;
    std::optional<std::string> registryId;
    std::optional<std::string> name;
    std::optional<std::string> version;
    double revision = 1;
    std::optional<double> updatedMs;
    std::uint32_t modCount = 0;

    bool operator==(const SlotInfo&) const = default;
};

// A slot's info with its content value, for callers that turn a slot back into a modlist.
struct SlotWithContent {
    SlotInfo info;
    json::Json content;
};

// The info of `slot` in the object read from /users/{playerKey}; none when the slot's value is
// missing, not an object or has no `content` key.
std::optional<SlotWithContent> slot_info_from_record(const json::Json& slots,
                                                     std::string_view slot);

// Compact JSON with the seven keys in order; revision and updatedMs as floating-point numbers.
std::string write_slot_info(const SlotInfo& info);

// The summary object of a published content (the `content` of /registrySummaries/{id}).
json::Json summary_object(const json::Json& content);

// 32 lower-case hexadecimal digits of 16 random bytes with the version-4 and RFC 4122 variant
// bits set. The system's cryptographic random source is the only source.
std::string new_uuid_v4();

}  // namespace tovrin::cloud

namespace tovrin {

template <>
inline constexpr auto describe<cloud::SlotInfo> =
    desc::record("SlotInfo", desc::doc(" One of the player's own cloud slots."),
                 desc::field("slot", &cloud::SlotInfo::slot),
                 desc::field("registryId", &cloud::SlotInfo::registryId),
                 desc::field("name", &cloud::SlotInfo::name),
                 desc::field("version", &cloud::SlotInfo::version),
                 desc::field("revision", &cloud::SlotInfo::revision),
                 desc::field("updatedMs", &cloud::SlotInfo::updatedMs),
                 desc::field("modCount", &cloud::SlotInfo::modCount));

}  // namespace tovrin
