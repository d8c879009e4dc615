/*
 * Turns failures into CoreError values and those values into display text. An errno or
 * std::error_code first becomes an IoSource, whose text is composed at that moment, and is then
 * paired with a path. The message for the whole error is put together only when text() or
 * display_core_error asks for it, so the variant keeps path and cause apart until then.
 */
#include "core/core_error.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "core/text/echo.h"
#include "core/text/utf8.h"

namespace tovrin {

namespace {

// Errno values not listed fall to Other; InvalidData is never produced here, so it can only come
// from a caller that passes it in.
IoKind kind_of_errno(int value) {
    switch (value) {
    case ENOENT:
    case ENOTDIR:
        return IoKind::NotFound;
    case EACCES:
    case EPERM:
        return IoKind::PermissionDenied;
    case EEXIST:
        return IoKind::AlreadyExists;
    case EINVAL:
        return IoKind::InvalidInput;
    default:
        return IoKind::Other;
    }
}

}  // namespace

IoKind CoreError::io_kind() const {
    // get_if gives null when another alternative is held, so this never throws.
    if (const auto* io = std::get_if<Io>(&detail)) return io->source.kind;
    return IoKind::Other;
}

std::string CoreError::text() const { return display_core_error(*this); }

IoSource os_io_source(int errno_value) {
    return IoSource{kind_of_errno(errno_value),
                    fmt::format("{} (os error {})", std::strerror(errno_value), errno_value),
                    errno_value};
}

IoSource os_io_source(const std::error_code& code) {
    // Only these two categories have values read as errno numbers. In another category the same
    // number means something else, so just its message is kept, with kind Other and os_code 0.
    if (code.category() == std::system_category() || code.category() == std::generic_category())
        return os_io_source(code.value());
    return IoSource{IoKind::Other, code.message(), 0};
}

CoreError path_io_error(const std::filesystem::path& path, IoSource source) {
    return CoreError{CoreError::Io{path, std::move(source)}};
}

CoreError path_io_error(const std::filesystem::path& path, const std::error_code& code) {
    return path_io_error(path, os_io_source(code));
}

CoreError io_error_at(const std::filesystem::path& path, std::string message, IoKind kind) {
    return CoreError{CoreError::Io{path, IoSource{kind, std::move(message), 0}}};
}

CoreError parse_error(const std::filesystem::path& path, std::string message) {
    return CoreError{CoreError::Parse{path, std::move(message)}};
}

CoreError version_resource_error(const std::filesystem::path& path) {
    return CoreError{CoreError::VersionResource{path}};
}

std::string path_text(const std::filesystem::path& path) { return valid_utf8(path.native()); }

std::string display_core_error(const CoreError& error) {
    struct Visitor {
        std::string operator()(const CoreError::Io& e) const {
            return fmt::format("I/O error at {}: {}", echoed(path_text(e.path)), e.source.text);
        }
        std::string operator()(const CoreError::Parse& e) const {
            return fmt::format("Could not parse {}: {}", echoed(path_text(e.path)), e.message);
        }
        std::string operator()(const CoreError::VersionResource& e) const {
            return fmt::format("Not a Windows PE file or it has no version resource: {}",
                               path_text(e.path));
        }
    };
    // std::visit needs an overload for each alternative, so a new one in CoreError::detail will
    // not compile until Visitor handles it.
    return std::visit(Visitor{}, error.detail);
}

}  // namespace tovrin
