/*
 * Opens an address from the page in the default browser, provided it counts as a web link. The
 * opener receives the trimmed text that url_to_open returns, not the page's string, so what was
 * checked is what is opened.
 */
#include "app/bridge/command_declaration.h"
#include "app/commands/shell/shell_commands.h"
#include "app/commands/shell/web_links.h"

namespace tovrin::app {

Result<Ok, AppError> open_url(const AppHandle& app, std::string url) {
    auto link = url_to_open(url);
    if (!link) return Err{AppError(std::move(link).error())};
    auto opened = app.opener().open_url(*link);
    if (!opened) return Err{AppError(std::move(opened).error())};
    return ok_status;
}

Command open_url_command() {
    return command("open_url",
                   " Opens an http(s) link (Mod DB pages, links inside descriptions) in the "
                   "default browser.",
                   Runs::quick, log::Level::Debug, app_param, arg<std::string>("url"), &open_url);
}

}  // namespace tovrin::app
