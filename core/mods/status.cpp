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

bool has_text(const std::optional<std::string>& text) { return text && !is_blank(*text); }

// The loading copy of a mod id, as its dependants see it.
struct DependencyTarget {
    std::optional<std::string> version;
    bool broken = false;
};

// The lower-cased ids of the mods and whether `disabledMods` switches each off, worked out for
// every mod in parallel; the serial steps that follow only look them up.
struct ModFacts {
    std::vector<std::string> ids;
    std::vector<char> disabled;
};

ModFacts mod_facts(const std::vector<InstalledMod>& mods,
                   const std::vector<std::string>& disabled_entries) {
    ModFacts facts{std::vector<std::string>(mods.size()), std::vector<char>(mods.size())};
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, mods.size()),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i) {
                              facts.ids[i] = lower_case_full(mods[i].modId);
                              facts.disabled[i] =
                                  is_mod_disabled(disabled_entries, mods[i].modId, mods[i].version);
                          }
                      });
    return facts;
}

using IdIndex = std::unordered_map<std::string_view, std::vector<std::size_t>>;

IdIndex index_by_id(const std::vector<std::string>& ids) {
    IdIndex index;
    index.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) index[ids[i]].push_back(i);
    return index;
}

void clear_status(InstalledMod& mod) {
    mod.loadError.reset();
    mod.dependencyHasErrors = false;
    mod.missingDependencies.clear();
    mod.duplicates.clear();
}

std::size_t loading_copy(const std::vector<InstalledMod>& mods,
                         const std::vector<std::size_t>& positions) {
    for (std::size_t position : positions) {
        if (!has_text(mods[position].error)) return position;
    }
    return positions.front();
}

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

void check_dependencies(InstalledMod& mod, const Targets& targets) {
    std::vector<Dependency> missing;
    for (const Dependency& dependency : mod.dependencies) {
        if (is_builtin_dependency_id(dependency.modId)) continue;
        const auto target = targets.find(lower_case_full(dependency.modId));
        if (target != targets.end() && target->second.broken) {
            mod.dependencyHasErrors = true;
            mod.loadError = std::string(kDependencyErrorLoadError);
            return;
        }
        if (target != targets.end() &&
            version_satisfies(dependency.version, target->second.version))
            continue;
        missing.push_back(dependency);
    }
    if (missing.empty()) return;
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

bool version_satisfies(std::string_view required, const std::optional<std::string>& installed) {
    const std::string_view wanted = trim_white_space(required);
    if (wanted.empty() || wanted == "*") return true;
    const auto required_text = normalize_version(required);
    if (!required_text) return true;
    if (!installed) return false;
    const auto installed_text = normalize_version(*installed);
    if (!installed_text) return false;
    const auto need = version_numbers(*required_text);
    if (!need) return true;
    const auto have = version_numbers(*installed_text);
    if (!have) return false;
    const std::size_t length = std::max(need->size(), have->size());
    for (std::size_t i = 0; i < length; ++i) {
        const std::int32_t a = i < have->size() ? (*have)[i] : 0;
        const std::int32_t b = i < need->size() ? (*need)[i] : 0;
        if (a != b) return a > b;
    }
    return true;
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
        if (path != own_path) others.push_back(path);
    }
    return others;
}

void work_out_mod_status(std::vector<InstalledMod>& mods,
                         const std::vector<std::string>& disabled_entries) {
    const ModFacts facts = mod_facts(mods, disabled_entries);
    for (InstalledMod& mod : mods) clear_status(mod);

    Targets targets;
    const IdIndex index = index_by_id(facts.ids);
    targets.reserve(index.size());
    for (const auto& [id, positions] : index) {
        const std::size_t winner = loading_copy(mods, positions);
        if (positions.size() >= 2) mark_duplicates(mods, positions, winner);
        const InstalledMod& loading = mods[winner];
        // A dependency that itself misses dependencies is not counted as broken.
        targets[id] =
            DependencyTarget{loading.version, has_text(loading.error) || facts.disabled[winner]};
    }

    // Each mod's own check reads only the targets: the mods are checked in parallel.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, mods.size()),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i) {
                              InstalledMod& mod = mods[i];
                              if (has_text(mod.error) || has_text(mod.loadError)) continue;
                              check_dependencies(mod, targets);
                          }
                      });
}

}  // namespace tovrin::mods
