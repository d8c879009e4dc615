#include "core/modlists/format/modlist_file.h"

#include <cerrno>
#include <fstream>
#include <optional>

#include <fmt/format.h>

#include "core/fsutil.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/modlists/pdf/pdf_read.h"
#include "core/text/white_space.h"

namespace tovrin::modlists {

namespace {

// The file's bytes, reading at most one byte past the cap (a device or a pipe named *.pdf would
// otherwise be read without end); none when there are more bytes than the cap.
Result<std::optional<std::string>> read_at_most(const std::filesystem::path& path,
                                                std::uintmax_t cap) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Err{path_io_error(path, std::error_code(errno, std::generic_category()))};
    std::string bytes;
    char buffer[65536];
    while (file && bytes.size() <= cap) {
        file.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad()) return Err{path_io_error(path, std::make_error_code(std::errc::io_error))};
    if (bytes.size() > cap) return std::optional<std::string>();
    return std::optional<std::string>(std::move(bytes));
}

Result<Modlist> read_pdf_file(const std::filesystem::path& path) {
    auto bytes = read_at_most(path, kMaxModlistPdfBytes);
    if (!bytes) return Err{std::move(bytes).error()};
    if (!*bytes) {
        return Err{parse_error(
            path, fmt::format("The PDF could not be read: {}", "the file is larger than 64 MiB"))};
    }
    auto list = read_modlist_pdf(**bytes);
    if (!list) return Err{parse_error(path, std::move(list).error())};
    return std::move(*list);
}

}  // namespace

Result<Modlist> read_modlist_file(const std::filesystem::path& path) {
    if (path_has_extension(path, "pdf")) return read_pdf_file(path);
    auto text = read_text_file(path);
    if (!text) return Err{std::move(text).error()};
    auto list = parse_modlist_text(*text);
    if (!list) return Err{parse_error(path, std::move(list).error())};
    if (!list->name || is_blank(*list->name)) list->name = file_stem_text(path);
    return std::move(*list);
}

Result<Modlist> load_saved_modlist_file(const std::filesystem::path& path) {
    auto list = read_modlist_file(path);
    if (list) drop_inactive_entries(*list);
    return list;
}

}  // namespace tovrin::modlists
