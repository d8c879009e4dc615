// The status of installed mods: which are switched on, and the problems the game would meet
// loading them (several copies of one mod id, missing or too old dependencies, dependencies that
// are broken or switched off). Also the small rules other subsystems share: the game's own mod
// ids, the dependency ids that mean the game itself, when an installed version satisfies a
// required one, and when `disabledMods` switches a mod off.
//
// Mod ids are compared ignoring letter case (full Unicode lower-casing), never trimmed. Pure
// functions over their arguments; any thread; nothing is logged. work_out_mod_status from a
// `disabledMods` list makes the inputs on the oneTBB pool, the calling thread taking part; from
// ready inputs it runs on the calling thread alone, and briefly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mods/installed_mod.h"

namespace tovrin::mods {

inline constexpr std::string_view kDuplicateLoadError = "Unable to load mod. Check log files.";
inline constexpr std::string_view kDependencyErrorLoadError =
    "Unable to load mod. A dependency has an error. Make sure they all load correctly.";

// "VSCreativeMod", "VSEssentials" or "VSSurvivalMod", whole, ignoring ASCII case.
bool is_builtin_game_mod_id(std::string_view mod_id);

// "game", "creative" or "survival", whole, ignoring ASCII case: always met.
bool is_builtin_dependency_id(std::string_view dependency_id);

// Whether `installed` meets the minimum `required`. A blank or "*" requirement, or one without
// digits (or whose numbers do not read), is met by anything, an absent version included; else an
// absent version, or one without digits, is not. Versions are compared number by number, a
// missing number counting as 0.
bool version_satisfies(std::string_view required, const std::optional<std::string>& installed);

// Whether an entry of `disabled_entries`, whole and untrimmed, equals the trimmed id or
// "id@version" (trimmed version, when not blank), ignoring ASCII case. A blank id is never
// disabled.
bool is_mod_disabled(const std::vector<std::string>& disabled_entries, std::string_view mod_id,
                     const std::optional<std::string>& version);

// The paths of a duplicate group other than `own_path` (byte for byte), in group order.
std::vector<std::string> other_copies(const std::vector<std::string>& group_paths,
                                      std::string_view own_path);

// A minimum version or an installed one, read once for comparing (version_satisfies' rules).
struct RequiredVersion {
    bool any = false;  // met by anything, an absent version included
    std::optional<std::vector<std::int32_t>> numbers;  // none when its numbers do not read
};
struct InstalledVersion {
    bool readable = false;  // present, and normalises
    std::optional<std::vector<std::int32_t>> numbers;
};
RequiredVersion read_required_version(std::string_view required);
InstalledVersion read_installed_version(const std::optional<std::string>& installed);
bool version_satisfies(const RequiredVersion& required, const InstalledVersion& installed);

// What the status of one mod needs from that mod alone, worked out on any thread (a scan does
// it while it reads): the lower-cased id, whether `disabledMods` switches it off, its version
// read, and its dependencies other than the game's, each lower-cased with its version read.
struct ModStatusInputs {
    struct Required {
        std::size_t index;  // in the mod's `dependencies`
        std::string id;
        RequiredVersion version;
    };
    std::string id;
    bool disabled = false;
    InstalledVersion version;
    std::vector<Required> dependencies;
};
ModStatusInputs mod_status_inputs(const InstalledMod& mod,
                                  const std::vector<std::string>& disabled_entries);

// Sets `loadError`, `missingDependencies`, `dependencyHasErrors` and `duplicates` of one mod to
// "no problem", as work_out_mod_status starts from; has_mod_status tells whether any is set.
void clear_mod_status(InstalledMod& mod);
bool has_mod_status(const InstalledMod& mod);

// Sets `loadError`, `missingDependencies`, `dependencyHasErrors` and `duplicates` of every mod,
// from scratch. Of the copies of one id the first without a read error loads (the first of all
// when every copy has one); the others get the duplicate message. A mod that loads and has no
// read error is checked against the loading copies of its dependencies; a dependency that has an
// error or is switched off (by `disabled_entries`) gives the dependency-error message and no
// missing list; otherwise the dependencies not installed at a high enough version are listed,
// with "Unable to load mod. Requires dependency {}" or "... dependencies {}".
void work_out_mod_status(std::vector<InstalledMod>& mods,
                         const std::vector<std::string>& disabled_entries);
// The same from each mod's inputs (inputs[i] made from mods[i] with the same `disabledMods`).
void work_out_mod_status(std::vector<InstalledMod>& mods,
                         const std::vector<ModStatusInputs>& inputs);

}  // namespace tovrin::mods
