/*
 * Answers whether the game runs by matching process snapshots in two steps, cheap names first and
 * command lines second. is_game_running passes the names through scan_process_names and, when that
 * meets only host programs, reads their command lines for find_game_host. is_game_running_in picks
 * candidates by name, then leaves the decision to find_game_in_folder, which tests name, command
 * line and folder together. Both paths share process_stem and names_game_file, so a change to
 * either matching rule affects both.
 */
#include "core/platform/game_running.h"

#include <algorithm>

#include "core/text/utf8.h"

namespace tovrin {

namespace {

// ASCII lower-casing gives the same matches as full Unicode lower-casing here: every name compared
// against is ASCII without a "k", and the only other characters whose lower case holds ASCII
// letters (the Kelvin sign, and the dotted capital I with its combining dot) cannot complete one.
std::string lower_text(std::string_view raw) {
    std::string text = valid_utf8(raw);
    // Bytes of multi-byte UTF-8 characters lie outside A to Z, so they pass unchanged, and the
    // result does not depend on the locale.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return text;
}

bool ends_with(std::string_view text, std::string_view suffix) {
    // The length test must come first: for a shorter text the subtraction would wrap round and
    // substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

bool is_game_host_stem(std::string_view stem) {
    return stem == "mono" || stem == "mono-sgen" || stem == "dotnet";
}

std::string process_stem(std::string_view name) {
    std::string stem = lower_text(name);
    // One suffix at most is cut: "dotnet.exe" has 10 characters and shrinks to the 6 of "dotnet",
    // while "a.exe.exe" keeps its inner ".exe".
    if (ends_with(stem, ".exe")) stem.resize(stem.size() - 4);
    return stem;
}

bool names_game_file(std::string_view command_line_part) {
    const std::string part = lower_text(command_line_part);
    // For "/opt/vs/Vintagestory.dll" the last slash is at 7, so the name starts at 8. The whole
    // name must match, so "vintagestory.dll.config" does not count.
    const std::size_t slash = part.find_last_of("/\\");
    const std::string_view file = slash == std::string::npos
                                      ? std::string_view(part)
                                      : std::string_view(part).substr(slash + 1);
    return file == "vintagestory.dll" || file == "vintagestory.exe";
}

NameScan scan_process_names(const std::vector<ProcessInfo>& processes, std::uint32_t own_id) {
    NameScan scan;
    for (const ProcessInfo& process : processes) {
        if (process.id == own_id) continue;
        const std::string stem = process_stem(process.name);
        if (stem == "vintagestory") {
            // Hosts met earlier stay in the result, but is_game_running looks at `game` first.
            scan.game = RunningGame{valid_utf8(process.name), process.id};
            return scan;
        }
        if (is_game_host_stem(stem)) scan.host_candidates.push_back(process.id);
    }
    return scan;
}

std::optional<RunningGame> find_game_host(const std::vector<std::uint32_t>& candidates,
                                          const std::vector<ProcessInfo>& with_command_lines) {
    // The candidates drive the outer loop, so their order decides which host is reported, whatever
    // the order of the snapshot.
    for (const std::uint32_t id : candidates) {
        const auto process = std::find_if(with_command_lines.begin(), with_command_lines.end(),
                                          [id](const ProcessInfo& p) { return p.id == id; });
        if (process == with_command_lines.end()) continue;  // ended between the passes
        // Every part is tested because a host is usually the first part and the game's file a
        // later argument. An empty command line matches nothing.
        if (std::any_of(process->command_line.begin(), process->command_line.end(),
                        [](const std::string& part) { return names_game_file(part); }))
            return RunningGame{valid_utf8(process->name), process->id};
    }
    return std::nullopt;
}

std::optional<RunningGame> is_game_running() {
    NameScan scan = scan_process_names(list_processes(), current_process_id());
    // One return serves two cases: the game was found by name, or there is neither game nor host
    // and `scan.game` is empty. Command lines are read only when hosts are the sole lead.
    if (scan.game || scan.host_candidates.empty()) return scan.game;
    return find_game_host(scan.host_candidates,
                          list_processes_with_command_lines(scan.host_candidates));
}

std::optional<RunningGame> find_running_game() { return is_game_running(); }

namespace {

// Compares whole components, so "/games/vs2/a.dll" is not inside "/games/vs". `folder` must
// already be normalised; only `part` is normalised here, which turns "/games/vs/../b/a.dll" into
// "/games/b/a.dll" before the comparison.
bool is_inside(const std::filesystem::path& folder, std::string_view part) {
    const std::filesystem::path path = std::filesystem::path(part).lexically_normal();
    auto inner = path.begin();
    for (const auto& component : folder) {
        if (component.empty()) continue;  // the trailing "" of a folder written with a final "/"
        if (inner == path.end() || *inner != component) return false;
        ++inner;
    }
    // Something must be left after the folder's components: "/games/vs" itself is not inside
    // "/games/vs".
    return inner != path.end();
}

bool is_game_process(const ProcessInfo& process) {
    const std::string stem = process_stem(process.name);
    if (stem == "vintagestory") return true;
    return is_game_host_stem(stem) &&
           std::any_of(process.command_line.begin(), process.command_line.end(),
                       [](const std::string& part) { return names_game_file(part); });
}

}  // namespace

std::optional<RunningGame> find_game_in_folder(const std::vector<ProcessInfo>& with_command_lines,
                                               std::uint32_t own_id,
                                               const std::filesystem::path& folder) {
    const std::filesystem::path normal = folder.lexically_normal();
    for (const ProcessInfo& process : with_command_lines) {
        if (process.id == own_id || !is_game_process(process)) continue;
        // A relative part cannot match an absolute folder, since nothing here resolves it against
        // the process's working folder.
        if (std::any_of(process.command_line.begin(), process.command_line.end(),
                        [&](const std::string& part) { return is_inside(normal, part); }))
            return RunningGame{valid_utf8(process.name), process.id};
    }
    return std::nullopt;
}

std::optional<RunningGame> is_game_running_in(const std::filesystem::path& folder) {
    const std::uint32_t own_id = current_process_id();
    std::vector<std::uint32_t> candidates;
    for (const ProcessInfo& process : list_processes()) {
        const std::string stem = process_stem(process.name);
        // Hosts are taken on their name alone here. find_game_in_folder tests name and command
        // line again on the newer snapshot, so an id that has since passed to another program is
        // judged afresh.
        if (process.id != own_id && (stem == "vintagestory" || is_game_host_stem(stem)))
            candidates.push_back(process.id);
    }
    return find_game_in_folder(list_processes_with_command_lines(candidates), own_id, folder);
}

}  // namespace tovrin
