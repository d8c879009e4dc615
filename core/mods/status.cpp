/*
 * Works out which copy of each installed mod id loads and what would stop it, writing the outcome
 * back into the mods. Facts that depend on one mod alone are gathered first, in parallel. A
 * sequential pass then clears old results, groups the mods by lower-cased id, picks one copy per
 * id, and only afterwards checks dependencies against the picked copies. The maps of that pass
 * hold views of the ids and pointers to the versions inside the inputs, so the inputs must stay
 * alive and unmoved until it ends.
 */
#include "core/mods/status.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include <fmt/format.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "core/mods/unicode_case.h"
#include "core/text/white_space.h"
#include "core/version.h"

namespace tovrin::mods {

namespace {

constexpr std::array<std::string_view, 3> kBuiltinGameModIds = {"VSCreativeMod", "VSEssentials",
                                                                "VSSurvivalMod"};
constexpr std::array<std::string_view, 3> kBuiltinDependencyIds = {"game", "creative", "survival"};

template <std::size_t N>
bool matches_any(const std::array<std::string_view, N>& ids, std::string_view id) {
    return std::any_of(ids.begin(), ids.end(), [&](std::string_view known) {
        return equals_ignoring_ascii_case(known, id);
    });
}

// Blank text counts as none, so an error holding only white space does not make a mod broken.
bool has_text(const std::optional<std::string>& text) { return text && !is_blank(*text); }

// The loading copy of a mod id, as its dependants see it.
struct DependencyTarget {
    // Points into the inputs. work_out_mod_status sets it for each id it stores, so
    // check_dependencies dereferences it without a null test.
    const InstalledVersion* version = nullptr;
    // Fixed before any dependency is checked, from the loading copy's read error and its disabled
    // flag.
    bool broken = false;
};

using IdIndex = std::unordered_map<std::string_view, std::vector<std::size_t>>;

// Positions are pushed in ascending order, so "first copy" later means first in the mod list. The
// keys view the id strings in `inputs`.
IdIndex index_by_id(const std::vector<ModStatusInputs>& inputs) {
    IdIndex index;
    index.reserve(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) index[inputs[i].id].push_back(i);
    return index;
}

// `positions` must not be empty, or front() is undefined; index_by_id creates a list only together
// with its first position.
std::size_t loading_copy(const std::vector<InstalledMod>& mods,
                         const std::vector<std::size_t>& positions) {
    for (std::size_t position : positions) {
        if (!has_text(mods[position].error)) return position;
    }
    return positions.front();
}

// Each copy learns the paths of the others, but only the losers get an error. With positions 0, 2,
// 5 and winner 2, mods 0 and 5 get the message, while mod 2 stays free of it and so still has its
// dependencies checked.
void mark_duplicates(std::vector<InstalledMod>& mods, const std::vector<std::size_t>& positions,
                     std::size_t winner) {
    std::vector<std::string> paths;
    paths.reserve(positions.size());
    for (std::size_t position : positions) paths.push_back(mods[position].sourcePath);
    for (std::size_t position : positions) {
        mods[position].duplicates = other_copies(paths, mods[position].sourcePath);
        if (position != winner) mods[position].loadError = std::string(kDuplicateLoadError);
    }
}

// For id "foo", version " 1.2 " gives "foo v1.2", while a blank version or "*" gives just "foo".
std::string missing_item(const Dependency& dependency) {
    const std::string_view version = trim_white_space(dependency.version);
    if (version.empty() || version == "*") return dependency.modId;
    return fmt::format("{} v{}", dependency.modId, version);
}

std::string missing_message(const std::vector<Dependency>& missing) {
    std::string items;
    for (const Dependency& dependency : missing) {
        if (!items.empty()) items += ", ";
        items += missing_item(dependency);
    }
    if (missing.size() == 1) return "Unable to load mod. Requires dependency " + items;
    return "Unable to load mod. Requires dependencies " + items;
}

using Targets = std::unordered_map<std::string_view, DependencyTarget>;

// Expects a mod whose status is still clear. The first broken dependency ends the check and drops
// what was collected so far, so a mod ends up with either dependencyHasErrors or a missing list,
// not both.
void check_dependencies(InstalledMod& mod, const ModStatusInputs& inputs, const Targets& targets) {
    std::vector<Dependency> missing;
    for (const ModStatusInputs::Required& dependency : inputs.dependencies) {
        const auto target = targets.find(dependency.id);
        if (target != targets.end() && target->second.broken) {
            mod.dependencyHasErrors = true;
            mod.loadError = std::string(kDependencyErrorLoadError);
            return;
        }
        // An id that is not installed counts as missing even when any version would do, because
        // versions are compared only for a target that was found.
        if (target != targets.end() &&
            version_satisfies(dependency.version, *target->second.version))
            continue;
        // Copied from the mod itself, not from the inputs, so the message shows the id as written
        // and not lower-cased.
        missing.push_back(mod.dependencies[dependency.index]);
    }
    if (missing.empty()) return;
    // The message has to be built before the list is moved away on the next line.
    mod.loadError = missing_message(missing);
    mod.missingDependencies = std::move(missing);
}

}  // namespace

bool is_builtin_game_mod_id(std::string_view mod_id) {
    return matches_any(kBuiltinGameModIds, mod_id);
}

bool is_builtin_dependency_id(std::string_view dependency_id) {
    return matches_any(kBuiltinDependencyIds, dependency_id);
}

// Has two lenient outcomes: text that does not normalise sets `any`, while text that normalises
// without yielding numbers leaves `any` false, so a readable installed version is still needed.
RequiredVersion read_required_version(std::string_view required) {
    const std::string_view wanted = trim_white_space(required);
    if (wanted.empty() || wanted == "*") return RequiredVersion{true, std::nullopt};
    const auto required_text = normalize_version(required);
    if (!required_text) return RequiredVersion{true, std::nullopt};
    return RequiredVersion{false, version_numbers(*required_text)};
}

InstalledVersion read_installed_version(const std::optional<std::string>& installed) {
    if (!installed) return {};
    const auto installed_text = normalize_version(*installed);
    if (!installed_text) return {};
    return InstalledVersion{true, version_numbers(*installed_text)};
}

// The first differing number decides. Need 1.10 against have 1.9 fails at 9 < 10; need 1.2 against
// have 1.2.0 runs through without a difference and passes.
bool version_satisfies(const RequiredVersion& required, const InstalledVersion& installed) {
    if (required.any) return true;
    if (!installed.readable) return false;
    if (!required.numbers) return true;
    if (!installed.numbers) return false;
    const std::vector<std::int32_t>& need = *required.numbers;
    const std::vector<std::int32_t>& have = *installed.numbers;
    const std::size_t length = std::max(need.size(), have.size());
    for (std::size_t i = 0; i < length; ++i) {
        const std::int32_t a = i < have.size() ? have[i] : 0;
        const std::int32_t b = i < need.size() ? need[i] : 0;
        if (a != b) return a > b;
    }
    return true;
}

bool version_satisfies(std::string_view required, const std::optional<std::string>& installed) {
    return version_satisfies(read_required_version(required), read_installed_version(installed));
}

bool is_mod_disabled(const std::vector<std::string>& disabled_entries, std::string_view mod_id,
                     const std::optional<std::string>& version) {
    const std::string_view id = trim_white_space(mod_id);
    if (id.empty()) return false;
    std::optional<std::string> versioned;
    if (has_text(version)) versioned = fmt::format("{}@{}", id, trim_white_space(*version));
    return std::any_of(disabled_entries.begin(), disabled_entries.end(), [&](const auto& entry) {
        return equals_ignoring_ascii_case(entry, id) ||
               (versioned && equals_ignoring_ascii_case(entry, *versioned));
    });
}

std::vector<std::string> other_copies(const std::vector<std::string>& group_paths,
                                      std::string_view own_path) {
    std::vector<std::string> others;
    for (const std::string& path : group_paths) {
        // Compares paths, not positions, so records sharing one path do not list each other.
        if (path != own_path) others.push_back(path);
    }
    return others;
}

ModStatusInputs mod_status_inputs(const InstalledMod& mod,
                                  const std::vector<std::string>& disabled_entries) {
    ModStatusInputs inputs;
    inputs.id = lower_case_full(mod.modId);
    inputs.disabled = is_mod_disabled(disabled_entries, mod.modId, mod.version);
    inputs.version = read_installed_version(mod.version);
    for (std::size_t i = 0; i < mod.dependencies.size(); ++i) {
        const Dependency& dependency = mod.dependencies[i];
        // Left out here so that they are never looked up among the installed mods. The stored
        // index still counts them: with dependencies game and foo, foo is kept with index 1.
        if (is_builtin_dependency_id(dependency.modId)) continue;
        inputs.dependencies.push_back(ModStatusInputs::Required{
            i, lower_case_full(dependency.modId), read_required_version(dependency.version)});
    }
    return inputs;
}

// Leaves `error` alone, since that is an input of the status pass and not one of its results.
void clear_mod_status(InstalledMod& mod) {
    mod.loadError.reset();
    mod.dependencyHasErrors = false;
    mod.missingDependencies.clear();
    mod.duplicates.clear();
}

bool has_mod_status(const InstalledMod& mod) {
    return mod.loadError || mod.dependencyHasErrors || !mod.missingDependencies.empty() ||
           !mod.duplicates.empty();
}

void work_out_mod_status(std::vector<InstalledMod>& mods,
                         const std::vector<std::string>& disabled_entries) {
    // Sized up front so that each task writes only its own elements and needs no lock.
    std::vector<ModStatusInputs> inputs(mods.size());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, mods.size()),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i)
                              inputs[i] = mod_status_inputs(mods[i], disabled_entries);
                      });
    work_out_mod_status(mods, inputs);
}

void work_out_mod_status(std::vector<InstalledMod>& mods,
                         const std::vector<ModStatusInputs>& inputs) {
    // Must come first: the last loop takes a set loadError to mean a losing duplicate, so a
    // message left from an earlier run would skip that mod's check.
    for (InstalledMod& mod : mods) clear_mod_status(mod);

    Targets targets;
    const IdIndex index = index_by_id(inputs);
    targets.reserve(index.size());
    for (const auto& [id, positions] : index) {
        const std::size_t winner = loading_copy(mods, positions);
        if (positions.size() >= 2) mark_duplicates(mods, positions, winner);
        // A dependency that itself misses dependencies is not counted as broken.
        targets[id] = DependencyTarget{&inputs[winner].version,
                                       has_text(mods[winner].error) || inputs[winner].disabled};
    }

    // A separate loop, because a dependency may stand later in the list than the mod needing it;
    // all targets must be known before the first check.
    for (std::size_t i = 0; i < mods.size(); ++i) {
        InstalledMod& mod = mods[i];
        if (has_text(mod.error) || has_text(mod.loadError)) continue;
        check_dependencies(mod, inputs[i], targets);
    }
}

}  // namespace tovrin::mods
