// Building the game's command lines and starting the game.

#include "core/launch/game_command.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/log/core_log.h"
#include "core/text/ascii.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

// Turns a start request into a GameCommand value, hands it to spawn_game_command and logs the
// outcome. The three launch functions share one path: check or create folders where needed, build
// the command from own_environment(), start it through spawn_logged, then attach a path to an
// error. The builders touch neither the file system nor the process environment, since the
// environment comes in as a parameter, so their results can be compared as values. Success means
// the program was started, not that it kept running or ended well.
extern char** environ;

namespace tovrin::launch {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLogTarget = "tovrin_core::launch";

// An entry without '=' is its own name: find gives npos and substr then takes the whole text.
// "PATH=/bin" gives "PATH". The result is a view into the entry and must not outlive it.
std::string_view variable_name(std::string_view entry) {
    return entry.substr(0, entry.find('='));
}

// Compares whole names, case included, so "APPIMAGE_EXTRA=1" does not count as "APPIMAGE".
bool has_variable(const std::vector<std::string>& environment, std::string_view name) {
    return std::any_of(environment.begin(), environment.end(),
                       [&](const std::string& entry) { return variable_name(entry) == name; });
}

// Whether the executable sits in "X.app/Contents/MacOS/" (folder names exact, ".app" any case).
std::optional<fs::path> bundle_of(const fs::path& executable) {
    // Walks up three levels: "/Applications/Game.app/Contents/MacOS/Game" gives
    // "/Applications/Game.app". The check is on the path text alone, so nothing has to exist on
    // disk.
    const fs::path macos = executable.parent_path();
    const fs::path contents = macos.parent_path();
    const fs::path bundle = contents.parent_path();
    if (macos.filename() != "MacOS" || contents.filename() != "Contents") return std::nullopt;
    if (!equals_ignoring_ascii_case(bundle.extension().string(), ".app")) return std::nullopt;
    return bundle;
}

// The data folder comes first and the caller's extra arguments follow in their given order. The
// two are separate arguments, so a folder with spaces needs no quoting here.
std::vector<std::string> data_args(const fs::path& data_dir, const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--dataPath", data_dir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

std::string folder_suffix(const GameCommand& command) {
    return command.working_dir ? fmt::format(" (in {})", path_text(*command.working_dir)) : "";
}

// Logs success and failure alike and passes the result on unchanged, so callers add their own
// error context without logging a second time.
Result<int, IoSource> spawn_logged(const GameCommand& command) {
    auto started = spawn_game_command(command);
    if (!started) {
        core_log::line(core_log::Level::Error, kLogTarget, "Could not start the game: {}. Command: {}{}",
                       started.error().text, command_line_text(command), folder_suffix(command));
    } else {
        core_log::line(core_log::Level::Info, kLogTarget, "Started the game, process {}: {}{}",
                       *started, command_line_text(command), folder_suffix(command));
    }
    return started;
}

}  // namespace

std::vector<std::string> own_environment() {
    std::vector<std::string> out;
    // The list ends at a null pointer, and environ itself can be null, for instance after
    // clearenv(); that gives an empty result.
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        out.emplace_back(*entry);
    return out;
}

std::vector<std::string> without_appimage_variables(std::vector<std::string> environment) {
    // APPIMAGE is the sign that the manager itself runs from an AppImage. Without it, a variable
    // such as LD_LIBRARY_PATH was not set by an AppImage start and stays for the game.
    if (!has_variable(environment, "APPIMAGE")) return environment;
    std::erase_if(environment, [](const std::string& entry) {
        const std::string_view name = variable_name(entry);
        return std::find(kAppImageVariables.begin(), kAppImageVariables.end(), name) !=
               kAppImageVariables.end();
    });
    return environment;
}

std::array<std::string, 2> open_world_args(const fs::path& save) {
    std::string name;
    // A path ending in a separator, or an empty one, has no file name, so its full text is passed
    // on.
    if (!save.has_filename()) {
        name = save.string();
    } else if (equals_ignoring_ascii_case(save.extension().string(), ".vcdbs")) {
        name = save.stem().string();
    } else {
        // Other extensions stay part of the name: "old.backup" remains "old.backup", while
        // "old.VCDBS" gives "old".
        name = save.filename().string();
    }
    return {"--openWorld", std::move(name)};
}

GameCommand game_process_command(Os os, const fs::path& executable, const fs::path& data_dir,
                                 const std::vector<std::string>& extra,
                                 const std::vector<std::string>& environment) {
    if (os == Os::Macos) {
        // A macOS executable outside a bundle falls through to the direct start below.
        if (const auto bundle = bundle_of(executable)) {
            // open hands what follows "--args" to the application, so "--dataPath" and the extras
            // must come after it.
            std::vector<std::string> args{"-a", bundle->string(), "--args"};
            for (std::string& arg : data_args(data_dir, extra)) args.push_back(std::move(arg));
            return {"/usr/bin/open", std::move(args), std::nullopt, environment, std::nullopt};
        }
    }
    // The working folder is the one holding the executable: "/opt/game/run" starts in "/opt/game".
    return {executable.string(), data_args(data_dir, extra), executable.parent_path(),
            os == Os::Linux ? without_appimage_variables(environment) : environment,
            kDetachedFlags};
}

GameCommand flatpak_command(const fs::path& data_dir, const std::vector<std::string>& extra,
                            const std::vector<std::string>& environment) {
    // The application id must come before the game's arguments, because flatpak passes on what
    // follows the id.
    std::vector<std::string> args{"run", std::string(kFlatpakAppId)};
    for (std::string& arg : data_args(data_dir, extra)) args.push_back(std::move(arg));
    return {"flatpak", std::move(args), std::nullopt, without_appimage_variables(environment),
            kDetachedFlags};
}

GameCommand desktop_file_command(const fs::path& shortcut,
                                 const std::vector<std::string>& environment) {
    return {"gio", {"launch", shortcut.string()}, std::nullopt,
            without_appimage_variables(environment), kDetachedFlags};
}

// Makes text for the log; spawn_game_command passes the raw arguments and never uses this form.
// For example, a b"c becomes "a b\"c".
std::string quote_argument(std::string_view raw) {
    const std::string text = valid_utf8(raw);
    if (text.empty()) return "\"\"";
    bool needs_quotes = false;
    // next_code_point moves pos forward, so the loop has no increment. Reading whole code points
    // lets white space outside ASCII trigger quoting too.
    for (std::size_t pos = 0; pos < text.size() && !needs_quotes;) {
        const char32_t cp = next_code_point(text, pos);
        needs_quotes = cp == U'"' || is_white_space(cp);
    }
    if (!needs_quotes) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string command_line_text(const GameCommand& command) {
    std::string line = quote_argument(command.program);
    for (const std::string& arg : command.arguments) {
        line += ' ';
        line += quote_argument(arg);
    }
    return line;
}

Status launch_game_process(Os os, const fs::path& executable, const fs::path& data_dir,
                           const std::vector<std::string>& extra) {
    std::error_code error;
    // The error_code overload does not throw; a missing file, a folder and a failed lookup all end
    // up as NotFound. Checking before create_directories means a wrong executable path leaves no
    // new data folder behind.
    if (!fs::is_regular_file(executable, error))
        return Err{io_error_at(executable, "game executable not found", IoKind::NotFound)};
    fs::create_directories(data_dir, error);
    // Decided by the error code, because create_directories also returns false when the folder
    // already exists.
    if (error) return Err{path_io_error(data_dir, error)};
    auto started = spawn_logged(game_process_command(os, executable, data_dir, extra, own_environment()));
    if (!started) return Err{path_io_error(executable, std::move(started).error())};
    return ok_status;
}

Status launch_flatpak(const fs::path& data_dir, const std::vector<std::string>& extra) {
    std::error_code error;
    fs::create_directories(data_dir, error);
    if (error) return Err{path_io_error(data_dir, error)};
    auto started = spawn_logged(flatpak_command(data_dir, extra, own_environment()));
    // There is no executable path to name here, so the error carries the program name, for example
    // when "flatpak" is not found on PATH.
    if (!started) return Err{path_io_error("flatpak", std::move(started).error())};
    return ok_status;
}

Status launch_desktop_file(const fs::path& shortcut) {
    auto started = spawn_logged(desktop_file_command(shortcut, own_environment()));
    if (!started) {
        IoSource source = std::move(started).error();
        // The prefix shows that the gio start failed, since the error is reported at the
        // shortcut's path and would otherwise read like a problem with that file.
        source.text = fmt::format("gio launch failed: {}", source.text);
        return Err{path_io_error(shortcut, std::move(source))};
    }
    return ok_status;
}

}  // namespace tovrin::launch
