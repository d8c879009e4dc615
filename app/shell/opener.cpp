/*
 * Hands files and links to the desktop through GIO. Paths are first turned into file URIs, so that
 * files and links share one launch routine, and GIO's error text becomes the returned failure.
 * Revealing a file asks the file manager over the session bus and falls back to opening the parent
 * folder by the same launch routine.
 */
#include "app/shell/opener.h"

#include <string>

#include <gio/gio.h>

#include "app/shell/frame_handover.h"

namespace tovrin::shell {

namespace {

// The longest the calling thread waits for the file manager's answer before the fallback runs.
constexpr int reveal_timeout_ms = 3000;

// Takes ownership: the error is freed here after its text is copied, so the caller must not touch
// its pointer again.
std::string take_error(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    g_clear_error(&error);
    return text;
}

OpenStatus launch_uri(const char* uri) {
    GAppLaunchContext* context = g_app_launch_context_new();
    keep_frame_choice_out_of(context);
    GError* error = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(uri, context, &error);
    g_object_unref(context);
    if (!launched) return Err{take_error(error)};
    return ok_status;
}

std::string file_uri(const std::filesystem::path& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    char* uri = g_file_get_uri(file);
    std::string text = uri;
    g_free(uri);
    g_object_unref(file);
    return text;
}

}  // namespace

OpenStatus open_path_with_default_handler(const std::filesystem::path& path) {
    return launch_uri(file_uri(path).c_str());
}

OpenStatus open_url_with_default_handler(std::string_view url) {
    return launch_uri(std::string(url).c_str());
}

OpenStatus reveal_in_file_manager(const std::filesystem::path& path) {
    const std::string uri = file_uri(path);
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus) {
        // The "^as" part of the format reads the array up to its null entry.
        const char* uris[] = {uri.c_str(), nullptr};
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
            G_DBUS_CALL_FLAGS_NONE, reveal_timeout_ms, nullptr, &error);
        g_object_unref(bus);
        if (reply) {
            g_variant_unref(reply);
            return ok_status;
        }
    }
    // The bus error is dropped; the caller sees only the outcome of the fallback. For
    // "/home/u/a.txt" that opens "/home/u".
    g_clear_error(&error);
    // No file manager on the bus: open the folder that holds it.
    return open_path_with_default_handler(path.parent_path());
}

}  // namespace tovrin::shell
