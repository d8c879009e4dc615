/*
 * Loads the whole file, then parses it; a failed read and a parse error both become nullopt, so
 * the JsonError's message and place are dropped.
 */
#include "core/json/document_file.h"

#include "core/fsutil.h"

namespace tovrin::json {

std::optional<Document> read_document_file(const std::filesystem::path& path,
                                           DuplicateKeys duplicates) {
    auto bytes = read_file_bytes(path);
    if (!bytes) return std::nullopt;
    auto parsed = Document::parse(*bytes, duplicates);
    if (!parsed) return std::nullopt;
    return std::move(parsed).value();
}

}  // namespace tovrin::json
