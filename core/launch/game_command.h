// Starting the game: the command is built as data first (program, arguments, working folder,
// environment, creation flags), so the Windows, macOS and Linux forms are all built and tested
// on every system through `Os`; `spawn_game_command` then starts it for real on Linux.
//
// The Linux start makes the game independent of the manager: its own session (no controlling
// terminal), reparented at once (no zombie is left for the manager to reap), standard streams on
// the null device and no other descriptor of ours, a failed exec reported back as the start's
// error. Programs without a folder ("flatpak", "gio") are looked up on PATH; nothing ever goes
// through a shell. Each start attempt writes one log line with the exact command.
// No state; the caller's thread; nothing of a started game stays in the manager.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_error.h"
#include "core/platform/os.h"
#include "core/result.h"

namespace tovrin::launch {

inline constexpr std::string_view kFlatpakAppId = "at.vintagestory.VintageStory";
// DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP.
inline constexpr std::uint32_t kDetachedFlags = 0x208;

// The variables a game started from inside an AppImage must not inherit.
inline constexpr std::array<std::string_view, 16> kAppImageVariables = {
    "APPIMAGE",        "APPDIR",         "OWD",
    "ARGV0",           "LD_LIBRARY_PATH", "LD_PRELOAD",
    "GDK_PIXBUF_MODULE_FILE", "GIO_MODULE_DIR", "GTK_PATH",
    "GTK_EXE_PREFIX",  "GTK_DATA_PREFIX", "GSETTINGS_SCHEMA_DIR",
    "PYTHONHOME",      "PERLLIB",        "QT_PLUGIN_PATH",
    "XDG_DATA_DIRS"};

struct GameCommand {
    std::string program;
    std::vector<std::string> arguments;
    std::optional<std::filesystem::path> working_dir;
    // The child's whole environment, "NAME=value" each.
    std::vector<std::string> environment;
    std::optional<std::uint32_t> creation_flags;
    bool operator==(const GameCommand&) const = default;
};

// This process's environment as "NAME=value" texts.
std::vector<std::string> own_environment();

// `environment` without the sixteen AppImage variables when "APPIMAGE" is among them (with any
// value, even an empty one); unchanged otherwise.
std::vector<std::string> without_appimage_variables(std::vector<std::string> environment);

// "--openWorld" and the world's name (the file stem of a ".vcdbs" save, else the file name).
std::array<std::string, 2> open_world_args(const std::filesystem::path& save);

// The commands of the three ways to start the game; `environment` is the manager's own.
GameCommand game_process_command(Os os, const std::filesystem::path& executable,
                                 const std::filesystem::path& data_dir,
                                 const std::vector<std::string>& extra,
                                 const std::vector<std::string>& environment);
GameCommand flatpak_command(const std::filesystem::path& data_dir,
                            const std::vector<std::string>& extra,
                            const std::vector<std::string>& environment);
GameCommand desktop_file_command(const std::filesystem::path& shortcut,
                                 const std::vector<std::string>& environment);

// An argument as the log shows it: in double quotes (inner quotes escaped) when it holds white
// space or a quote, "\"\"" when empty, bare otherwise.
std::string quote_argument(std::string_view text);

// The program and arguments quoted and joined with spaces.
std::string command_line_text(const GameCommand& command);

// Starts the command without waiting for it; the new process's id, or the system's error.
Result<int, IoSource> spawn_game_command(const GameCommand& command);

// The three starts the launch uses. Errors are Io at the executable, "flatpak" or the shortcut.
Status launch_game_process(Os os, const std::filesystem::path& executable,
                           const std::filesystem::path& data_dir,
                           const std::vector<std::string>& extra);
Status launch_flatpak(const std::filesystem::path& data_dir, const std::vector<std::string>& extra);
Status launch_desktop_file(const std::filesystem::path& shortcut);

}  // namespace tovrin::launch
