// Whether Vintage Story is running, asked before operations that would pull files from under the
// game (mods, worlds, the data folder).
//
// The game runs either as its own executable or as a library or executable started by a .NET or
// Mono host program; the check recognises both. It reads the process list afresh on every call,
// keeps no state, takes no lock and may run on any thread, also on several at once. It never
// fails: a process list or command line that cannot be read counts as empty.
//
// The matching rules are pure functions over process snapshots, so they are tested on hand-made
// lists for every system; `is_game_running` feeds them the live lists of the platform layer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/process_list.h"

namespace tovrin {

struct RunningGame {
    std::string name;  // the process name as the system reports it, letter case kept, as UTF-8
    std::uint32_t id = 0;

    friend bool operator==(const RunningGame&, const RunningGame&) = default;
};

// How the application state asks whether the game runs; another probe can be put in its place.
using GameProcessProbe = std::function<std::optional<RunningGame>()>;

// The lower-cased process name without a final ".exe": "vintagestory" for Vintagestory.exe.
std::string process_stem(std::string_view name);

// Whether a process stem is one of the hosts that run the game: mono, mono-sgen or dotnet.
bool is_game_host_stem(std::string_view stem);

// Whether a command-line part names the game's file, vintagestory.dll or vintagestory.exe, in
// any folder (either slash) and any letter case.
bool names_game_file(std::string_view command_line_part);

// The outcome of the first pass over ids and names only.
struct NameScan {
    std::optional<RunningGame> game;             // a process that is the game itself
    std::vector<std::uint32_t> host_candidates;  // mono, mono-sgen and dotnet processes, in order
};

// The first pass: the first process (other than `own_id`) whose stem is "vintagestory" ends the
// scan; until then hosts are remembered.
NameScan scan_process_names(const std::vector<ProcessInfo>& processes, std::uint32_t own_id);

// The second pass: the first candidate, in the order given, that is still in `with_command_lines`
// and has a command-line part naming the game's file. The result names the host process.
std::optional<RunningGame> find_game_host(const std::vector<std::uint32_t>& candidates,
                                          const std::vector<ProcessInfo>& with_command_lines);

// Both passes over the live process list, skipping this process.
std::optional<RunningGame> is_game_running();

// The default probe: calls `is_game_running`. Usable wherever a `GameProcessProbe` is wanted.
std::optional<RunningGame> find_running_game();

// A narrower check for runs that share the machine with games they did not start (the devtool
// under tests): the first process in `with_command_lines` (other than `own_id`) that is the game,
// or a host whose command line names the game's file, and whose command line holds a path inside
// `folder` (compared lexically, after normalising both). The product never narrows its check.
std::optional<RunningGame> find_game_in_folder(const std::vector<ProcessInfo>& with_command_lines,
                                               std::uint32_t own_id,
                                               const std::filesystem::path& folder);

// find_game_in_folder over the live process list.
std::optional<RunningGame> is_game_running_in(const std::filesystem::path& folder);

}  // namespace tovrin
