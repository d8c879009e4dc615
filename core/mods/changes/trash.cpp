// The trash through GIO's g_file_trash.

#include "core/mods/changes/trash.h"

#include <string>

#include <gio/gio.h>

#include "core/core_error.h"

namespace tovrin::mods {

namespace {

// GIO's codes are numbered per domain, so the domain is compared first; the same number in another
// domain means something else.
IoKind kind_of_gio_error(const GError& error) {
    if (error.domain != G_IO_ERROR) return IoKind::Other;
    switch (error.code) {
        case G_IO_ERROR_NOT_FOUND:
            return IoKind::NotFound;
        case G_IO_ERROR_PERMISSION_DENIED:
            return IoKind::PermissionDenied;
        default:
            return IoKind::Other;
    }
}

}  // namespace

Status move_to_trash(const std::filesystem::path& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const gboolean moved = g_file_trash(file, nullptr, &error);
    // Drops the only reference held here, before either return, so both paths release it.
    g_object_unref(file);
    if (moved) return ok_status;

    // Used if the call fails without setting an error.
    std::string text = "the item could not be moved to the trash";
    IoKind kind = IoKind::Other;
    if (error != nullptr) {
        // Text and kind are taken before `g_error_free`, which frees the message too.
        text = error->message;
        kind = kind_of_gio_error(*error);
        g_error_free(error);
    }
    return Err{io_error_at(path, std::move(text), kind)};
}

}  // namespace tovrin::mods
