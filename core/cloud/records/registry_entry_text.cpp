#include "core/cloud/records/registry_entry_text.h"

#include "core/describe/json.h"
#include "core/describe/json_text.h"
#include "core/json/json.h"

namespace tovrin::cloud {

std::string write_registry_entry(const RegistryEntry& entry) { return to_json_text(entry); }

void append_registry_entry(std::string& out, const RegistryEntry& entry) {
    append_json_text(out, entry);
}

Result<RegistryEntry, std::string> read_registry_entry(std::string_view text) {
    auto value = json::parse_json(text, json::DuplicateKeys::Reject);
    if (!value) return Err{value.error().text()};
    return read_registry_entry_value(*value);
}

Result<RegistryEntry, std::string> read_registry_entry_value(const json::Json& value) {
    return from_json<RegistryEntry>(value);
}

}  // namespace tovrin::cloud
