// The named types of the shell commands: AppInfo (the reply of `app_info`), KnownFolder (the
// folders `open_known_folder` opens; the page never passes a path to open) and UiLogLevel (how
// bad a message that the page writes to the log is). Plain values, declared once for JSON, the
// type registry and the page's TypeScript.
#pragma once

#include <string>

#include "core/describe/describe.h"

namespace tovrin::app {

struct AppInfo {
    std::string name;     // the product name, "Tovrin"
    std::string version;  // dotted, "3.0.2"
};

enum class KnownFolder {
    Manager,
    Data,
    Game,
    Mods,
    Logs,
    Modlists,
    ModConfig,
    DataBackups,
    Saves,
    WorldBackups,
    AppLogs,
    AppLogFile,
};

enum class UiLogLevel { Error, Warn, Info };

}  // namespace tovrin::app

namespace tovrin {

template <>
inline constexpr auto describe<app::AppInfo> = desc::record(
    "AppInfo", desc::doc("Name and version of the manager, for the title bar and the About box."),
    desc::field("name", &app::AppInfo::name), desc::field("version", &app::AppInfo::version));

template <>
inline constexpr auto describe<app::KnownFolder> = desc::enumeration(
    "KnownFolder",
    desc::doc("Which known folder to open. The frontend never passes raw paths to open."),
    desc::value(app::KnownFolder::Manager, "manager"), desc::value(app::KnownFolder::Data, "data"),
    desc::value(app::KnownFolder::Game, "game"), desc::value(app::KnownFolder::Mods, "mods"),
    desc::value(app::KnownFolder::Logs, "logs"),
    desc::value(app::KnownFolder::Modlists, "modlists"),
    desc::value(app::KnownFolder::ModConfig, "modConfig"),
    desc::value(app::KnownFolder::DataBackups, "dataBackups"),
    desc::value(app::KnownFolder::Saves, "saves",
                desc::doc("`<data>/Saves`, where the worlds are.")),
    desc::value(app::KnownFolder::WorldBackups, "worldBackups",
                desc::doc("Copies of worlds taken before launches.")),
    desc::value(app::KnownFolder::AppLogs, "appLogs", desc::doc("The manager's own log files.")),
    desc::value(app::KnownFolder::AppLogFile, "appLogFile",
                desc::doc("Today's log file of the manager (the newest one), opened in the "
                          "default text viewer.")));

template <>
inline constexpr auto describe<app::UiLogLevel> = desc::enumeration(
    "UiLogLevel", desc::doc("How bad a message from the window is."),
    desc::value(app::UiLogLevel::Error, "error"), desc::value(app::UiLogLevel::Warn, "warn"),
    desc::value(app::UiLogLevel::Info, "info"));

}  // namespace tovrin
