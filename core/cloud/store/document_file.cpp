/*
 * Reads a file and parses it as JSON, giving nullopt for each kind of failure, so callers can't
 * tell a missing file from a malformed one.
 */
#include "core/cloud/store/document_file.h"

#include "core/fsutil.h"

namespace tovrin::cloud {

std::optional<json::Document> read_document_file(const std::filesystem::path& path,
                                                 json::DuplicateKeys duplicates) {
    auto bytes = read_file_bytes(path);
    if (!bytes) return std::nullopt;
    auto parsed = json::Document::parse(*bytes, duplicates);
    if (!parsed) return std::nullopt;
    return std::move(parsed).value();
}

}  // namespace tovrin::cloud
