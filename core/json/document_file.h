// A JSON file read into a Document (for the cache and state files that are only read: the
// Mod DB and listing caches, the revisions file, the vote signals): no tree, no copy of the text.
//
// Pure file reading; any thread.
#pragma once

#include <filesystem>
#include <optional>

#include "core/json/document.h"

namespace tovrin::json {

// The file's document; none when it is missing, can't be read or is not strict JSON (with
// `duplicates` Reject, also when an object repeats a key).
std::optional<Document> read_document_file(const std::filesystem::path& path,
                                           DuplicateKeys duplicates);

}  // namespace tovrin::json
