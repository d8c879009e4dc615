/*
 * Acts on one installed mod that the page names by key: shows its files in the file manager, or
 * opens its website. Both functions take the same path: look the mod up, work out the target from
 * its record, hand that to the opener, and turn the first failure into an AppError. The page
 * therefore supplies neither the path nor the link itself.
 */
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "app/bridge/command_declaration.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/commands/shell/shell_commands.h"
#include "app/commands/shell/web_links.h"
#include "core/mods/mod_entry.h"

namespace tovrin::app {

namespace fs = std::filesystem;

Result<Ok, AppError> reveal_mod(const AppHandle& app, AppState& state, std::string key) {
    auto mod = find_installed_mod(state, key);
    if (!mod) return Err{AppError(std::move(mod).error())};
    const fs::path source = mods::mod_source_path(*mod);
    std::error_code error;
    // The form with an error code does not report a filesystem failure by throwing; when no
    // absolute path can be made, the source path goes to the opener as it stands.
    fs::path path = fs::absolute(source, error);
    if (error) path = source;
    auto shown = app.opener().reveal_path(path);
    if (!shown) {
        return Err{AppError(fmt::format("Could not show {}: {}", mod->sourcePath, shown.error()))};
    }
    return ok_status;
}

Result<Ok, AppError> open_mod_website(const AppHandle& app, AppState& state, std::string key) {
    auto mod = find_installed_mod(state, key);
    if (!mod) return Err{AppError(std::move(mod).error())};
    // The website is text from the mod's record, so it must pass mod_website_link first; the
    // opener gets the link returned, not the raw text.
    auto link = mod_website_link(mod->website);
    if (!link) return Err{AppError(std::move(link).error())};
    auto opened = app.opener().open_url(*link);
    if (!opened) return Err{AppError(std::move(opened).error())};
    return ok_status;
}

Command reveal_mod_command() {
    return command("reveal_mod", " Shows a mod's file or folder in the system file manager.",
                   Runs::quick, log::Level::Debug, app_param, state_param, arg<std::string>("key"),
                   &reveal_mod);
}

Command open_mod_website_command() {
    return command("open_mod_website", " Opens a mod's website. Only http(s) links are allowed.",
                   Runs::quick, log::Level::Debug, app_param, state_param, arg<std::string>("key"),
                   &open_mod_website);
}

}  // namespace tovrin::app
