/*
 * Assembles the AppContext that the shell starts with: the security policy, the update key, the
 * front end, the window icons and the access table. The icons are the one part whose failure is
 * handled here, and it costs only a warning.
 */
#include "app/config/app_context.h"

#include "app/config/content_security_policy.h"
#include "app/config/moddb_configuration.h"
#include "app/logging/log.h"

#ifndef TOVRIN_UPDATE_PUBKEY
#define TOVRIN_UPDATE_PUBKEY ""
#endif

namespace tovrin::app {

namespace {

// The eight bytes every PNG file begins with.
constexpr std::string_view png_signature = "\x89PNG\r\n\x1a\n";

}  // namespace

// All or nothing: one ".png" that cannot be unpacked or lacks the signature fails the whole call,
// even if others were good. Files with other endings are skipped.
Result<std::vector<std::string>, std::string> load_window_icons(const EmbeddedFiles& icons) {
    std::vector<std::string> images;
    for (const EmbeddedFile& file : icons.files) {
        if (!file.path.ends_with(".png")) continue;
        auto bytes = unpack(file);
        if (!bytes) return Err{std::move(bytes).error()};
        if (!std::string_view(*bytes).starts_with(png_signature)) {
            return Err{std::string(file.path) + " is not a PNG image"};
        }
        images.push_back(std::move(*bytes));
    }
    if (images.empty()) return Err{std::string("no icon image is embedded")};
    return images;
}

AppContext build_app_context(const EmbeddedFiles& frontend) {
    return build_app_context(frontend, embedded_window_icons());
}

AppContext build_app_context(const EmbeddedFiles& frontend, const EmbeddedFiles& icons) {
    AppContext context;
    context.config.content_security_policy = content_security_policy(moddb_file_host_address());
    context.config.updater_pubkey = TOVRIN_UPDATE_PUBKEY;
    // Only the address is kept, so `frontend` must outlive the context.
    context.frontend = &frontend;
    auto window_icons = load_window_icons(icons);
    if (window_icons) {
        context.window_icons = std::move(*window_icons);
    } else {
        // window_icons stays empty in this case and the build goes on.
        log::warn("tovrin_app::config",
                  "failed to load the default window icon from the application icon resource: {}",
                  window_icons.error());
    }
    context.access = app_access_table();
    return context;
}

}  // namespace tovrin::app
