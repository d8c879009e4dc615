// The cloud's local JSON files (the listing cache, the revisions file, the vote signals) read
// into a Document, which holds no tree and keeps no copy of the text once it is parsed.
//
// Pure file reading; any thread.
#pragma once

#include <filesystem>
#include <optional>

#include "core/json/document.h"

namespace tovrin::cloud {

// The file's document; none when it is missing, can't be read or is not strict JSON (with
// `duplicates` Reject, also when an object repeats a key).
std::optional<json::Document> read_document_file(const std::filesystem::path& path,
                                                 json::DuplicateKeys duplicates);

}  // namespace tovrin::cloud
