// The one written form of a RegistryEntry (the listing cache and the listing reply) and its strict
// reader. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include "core/cloud/registry_entry.h"
#include "core/json/document.h"
#include "core/result.h"

namespace tovrin::cloud {

// Compact JSON with the thirteen keys in order; absent texts and times as null; revision,
// createdMs and updatedMs as floating-point numbers (1 as 1.0).
std::string write_registry_entry(const RegistryEntry& entry);
// The same text appended to `out`.
void append_registry_entry(std::string& out, const RegistryEntry& entry);

// The reverse: exactly the thirteen keys, no aliases; registryId, mods, revision and complete
// required, the others read as null when missing; other keys ignored. A key given twice, a
// missing required key or a wrongly typed value fails with the reader's message.
Result<RegistryEntry, std::string> read_registry_entry(std::string_view text);
// The same for a value already parsed (with duplicate keys refused): a Document's or a tree's.
Result<RegistryEntry, std::string> read_registry_entry_value(json::Value value);

}  // namespace tovrin::cloud
