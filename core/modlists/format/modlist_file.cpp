#include "core/modlists/format/modlist_file.h"

#include <optional>

#include <fmt/format.h>

#include "core/fsutil.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/modlists/pdf/pdf_read.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::modlists {

namespace {

// The file's bytes through the shared reader, which refuses what is not a regular file (a named
// pipe would block for ever) and stops past the cap; InvalidData is its only way of saying the
// file is too large, which fails with the parse error `too_large`.
Result<std::string> read_list_bytes(const std::filesystem::path& path, std::string too_large) {
    auto bytes = read_file_bytes(path, kMaxModlistFileBytes);
    if (!bytes && bytes.error().io_kind() == IoKind::InvalidData)
        return Err{parse_error(path, std::move(too_large))};
    return bytes;
}

Result<Modlist> read_pdf_file(const std::filesystem::path& path) {
    auto bytes = read_list_bytes(path, "The PDF could not be read: the file is larger than 64 MiB");
    if (!bytes) return Err{std::move(bytes).error()};
    auto list = read_modlist_pdf(*bytes, path_text(path));
    if (!list) return Err{parse_error(path, std::move(list).error())};
    return std::move(*list);
}

}  // namespace

Result<Modlist> read_modlist_file(const std::filesystem::path& path, PackedContents contents) {
    if (path_has_extension(path, "pdf")) return read_pdf_file(path);
    auto text = read_list_bytes(path, "The file is larger than 64 MiB.");
    if (!text) return Err{std::move(text).error()};
    if (!is_valid_utf8(*text))
        return Err{io_error_at(path, "the file is not valid UTF-8 text", IoKind::InvalidData)};
    auto list = parse_modlist_text(*text, contents);
    if (!list) return Err{parse_error(path, std::move(list).error())};
    if (!list->name || is_blank(*list->name)) list->name = file_stem_text(path);
    return std::move(*list);
}

Result<Modlist> load_saved_modlist_file(const std::filesystem::path& path,
                                        PackedContents contents) {
    auto list = read_modlist_file(path, contents);
    if (list) drop_inactive_entries(*list);
    return list;
}

}  // namespace tovrin::modlists
