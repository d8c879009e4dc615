// CoreError: the one error type of the core library. Its text (display_core_error) is shown to
// the player as it stands, inside command errors, warnings and log lines.
//
// Plain values; no state, no locks. Paths are kept as given and shown as UTF-8 text.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

namespace tovrin {

// The kinds of I/O failure that callers tell apart.
enum class IoKind { NotFound, PermissionDenied, AlreadyExists, InvalidInput, InvalidData, Other };

// An I/O error as the failed operation reported it: its kind and its text. An error from the
// operating system carries the system's description followed by " (os error N)".
struct IoSource {
    IoKind kind = IoKind::Other;
    std::string text;
    int os_code = 0;  // 0 for errors made from a plain message
};

struct CoreError {
    struct Io {
        std::filesystem::path path;
        IoSource source;
    };
    struct Parse {
        std::filesystem::path path;
        std::string message;
    };
    struct VersionResource {
        std::filesystem::path path;
    };
    std::variant<Io, Parse, VersionResource> detail;

    bool is_io() const { return std::holds_alternative<Io>(detail); }
    // The kind of an Io error; Other for the other variants.
    IoKind io_kind() const;
    std::string text() const;
};

// The source of an error reported by the operating system (errno or std::error_code).
IoSource os_io_source(int errno_value);
IoSource os_io_source(const std::error_code& code);

// CoreError::Io at `path` with the given source.
CoreError path_io_error(const std::filesystem::path& path, IoSource source);
CoreError path_io_error(const std::filesystem::path& path, const std::error_code& code);
// CoreError::Io at `path` with an error of kind Other (or `kind`) whose text is exactly `message`.
CoreError io_error_at(const std::filesystem::path& path, std::string message,
                      IoKind kind = IoKind::Other);
CoreError parse_error(const std::filesystem::path& path, std::string message);
CoreError version_resource_error(const std::filesystem::path& path);

// "I/O error at {}: {}", "Could not parse {}: {}" or
// "Not a Windows PE file or it has no version resource: {}".
std::string display_core_error(const CoreError& error);

// A path as display text; bytes that are not UTF-8 appear as U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace tovrin
