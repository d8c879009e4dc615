/*
 * Writes and reads registry entries through the field description of RegistryEntry, so the text
 * follows the fields described there.
 */
#include "core/cloud/records/registry_entry_text.h"

#include "core/describe/json.h"
#include "core/describe/json_text.h"
#include "core/json/document.h"

namespace tovrin::cloud {

std::string write_registry_entry(const RegistryEntry& entry) { return to_json_text(entry); }

void append_registry_entry(std::string& out, const RegistryEntry& entry) {
    append_json_text(out, entry);
}

Result<RegistryEntry, std::string> read_registry_entry(std::string_view text) {
    // Repeated keys have to be refused while parsing; read_registry_entry_value expects a value
    // that has already passed this test.
    auto document = json::Document::parse(text, json::DuplicateKeys::Reject);
    if (!document) return Err{document.error().text()};
    return read_registry_entry_value(document->root());
}

Result<RegistryEntry, std::string> read_registry_entry_value(json::Value value) {
    return from_json<RegistryEntry>(value);
}

}  // namespace tovrin::cloud
