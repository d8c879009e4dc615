/*
 * Merges the loaded members of a group into one list and reports the mods on which they disagree.
 * The merge first collects the members' entries per mod id, then reduces them to entries with
 * distinct signatures and picks one by the stored choice or the default comparison. The winning
 * entry enters the merged list together with the configurations from the same member's list. In
 * between, entries are held as pointers into the members, which must stay unchanged until the
 * merge returns.
 */
#include "core/modlists/groups/group_resolve.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <unordered_map>

#include "core/json/json.h"
#include "core/modlists/apply/plan_apply.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/mods/unicode_case.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"
#include "core/version.h"

namespace tovrin::modlists {

namespace {

constexpr std::string_view kUnnamedGroup = "Unnamed Modlist Group";

struct Pair {
    const LoadedMember* member;
    const ModlistMod* entry;
};

std::string slashes_forward(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool has_content(const std::optional<std::string>& content) { return content && !content->empty(); }

std::optional<std::string> trimmed_version(const ModlistMod& entry) {
    return trimmed_text(entry.version);
}

// Whether the pair `v` replaces the current best `b` by the default rule.
bool better_than(const Modlist& v_list, const ModlistMod& v_entry, const Modlist& b_list,
                 const ModlistMod& b_entry) {
    const auto v = trimmed_version(v_entry);
    const auto b = trimmed_version(b_entry);
    const bool v_reduces = v && normalize_version(*v).has_value();
    const bool b_reduces = b && normalize_version(*b).has_value();
    bool tie = false;
    // A version that normalizes beats one that does not, so a missing version loses to it too.
    if (v_reduces && !b_reduces) return true;
    if (b_reduces && !v_reduces) return false;
    if (!v_reduces) {
        // With neither version normalizable, the lower-cased texts are compared: "beta" replaces
        // "alpha", and a missing version, read as empty, loses to any text.
        const std::string v_key = mods::lower_case_full(v.value_or(""));
        const std::string b_key = mods::lower_case_full(b.value_or(""));
        if (v_key != b_key) return v_key > b_key;
        tie = true;
    } else if (version_differs(*v, *b)) {
        // The argument order carries the meaning: true with `v` first lets `v` win, and true for
        // the swapped call below lets `b` stay.
        return true;
    } else if (version_differs(*b, *v)) {
        return false;
    } else {
        tie = true;
    }
    // On a tie, `v` wins only by bringing a config file that the current best lacks; otherwise the
    // earlier member stays.
    return tie && entry_has_config(v_list, v_entry) && !entry_has_config(b_list, b_entry);
}

}  // namespace

bool same_reference(std::string_view a, std::string_view b) {
    return equals_ignoring_ascii_case(slashes_forward(trim_white_space(a)),
                                      slashes_forward(trim_white_space(b)));
}

// The pointers lead into `list`, so they hold only while it is alive and its configurations are
// unchanged.
std::vector<const ModlistConfig*> configs_for_mod(const Modlist& list, std::string_view mod_id) {
    std::vector<const ModlistConfig*> out;
    if (!list.configurations) return out;
    for (const ModlistConfig& config : *list.configurations) {
        const auto id = mod_id_of(config.modId);
        if (id && equals_ignoring_ascii_case(*id, mod_id)) out.push_back(&config);
    }
    return out;
}

bool entry_has_config(const Modlist& list, const ModlistMod& entry) {
    const auto configs = configs_for_mod(list, mod_id_of(entry.modId).value_or(""));
    if (configs.empty()) return has_content(entry.configurationContent);
    return std::any_of(configs.begin(), configs.end(),
                       [](const ModlistConfig* c) { return has_content(c->content); });
}

// Names and paths are upper-cased and the triples sorted, so letter case and the order of
// configurations make no difference, while content is compared exactly. Version "1.2" with file
// "a.cfg" at path "x\y" holding "k=1" gives {"version":"1.2","configs":[["A.CFG","X/Y","k=1"]]}.
std::string entry_signature(const Modlist& list, const ModlistMod& entry) {
    using Triple = std::array<std::string, 3>;
    std::vector<Triple> triples;
    for (const ModlistConfig* config : configs_for_mod(list, mod_id_of(entry.modId).value_or(""))) {
        if (!has_content(config->content)) continue;
        triples.push_back({mods::upper_case_full(trim_white_space(config->fileName.value_or(""))),
                           mods::upper_case_full(slashes_forward(
                               trim_white_space(config->relativePath.value_or("")))),
                           *config->content});
    }
    if (triples.empty() && has_content(entry.configurationContent)) {
        triples.push_back(
            {mods::upper_case_full(trim_white_space(entry.configurationFileName.value_or(""))), "",
             *entry.configurationContent});
    }
    std::sort(triples.begin(), triples.end());
    json::Json signature = json::Json::object();
    const auto version = trimmed_version(entry);
    // A missing version becomes null, which differs from every version text.
    signature["version"] = version ? json::Json(*version) : json::Json();
    json::Json& configs = signature["configs"] = json::Json::array();
    for (const Triple& t : triples) configs.push_back(json::Json::array({t[0], t[1], t[2]}));
    return json::write_compact(signature);
}

ResolvedGroup resolve_group(const GroupDefinition& definition,
                            const std::vector<LoadedMember>& members) {
    ResolvedGroup out;
    Modlist& merged = out.list;
    std::vector<std::string> disabled;
    // The map below has no order of its own, so this keeps the sequence of the mods and the
    // spelling of their ids.
    std::vector<std::string> order;  // ids as first seen
    std::unordered_map<std::string, std::vector<Pair>> pairs;

    for (const LoadedMember& member : members) {
        if (member.list.disabledEntries) {
            for (const std::string& raw : *member.list.disabledEntries) {
                const std::string_view entry = trim_white_space(raw);
                if (entry.empty()) continue;
                // One member disabling an entry is enough, whichever member's entry wins the mod.
                if (std::none_of(disabled.begin(), disabled.end(), [&](const std::string& d) {
                        return equals_ignoring_ascii_case(d, entry);
                    }))
                    disabled.emplace_back(entry);
            }
        }
        if (!member.list.mods) continue;
        for (const ModlistMod& entry : *member.list.mods) {
            const auto id = mod_id_of(entry.modId);
            if (!id) continue;
            const std::string key = ascii_lowercase(*id);
            auto [it, first_time] = pairs.try_emplace(key);
            if (first_time) order.push_back(*id);
            // Only the first entry per member reference counts, so a mod repeated within a list,
            // or a member listed twice, cannot conflict with itself.
            if (std::none_of(it->second.begin(), it->second.end(), [&](const Pair& p) {
                    return same_reference(p.member->reference, member.reference);
                }))
                it->second.push_back(Pair{&member, &entry});
        }
    }

    merged.mods.emplace();
    for (const std::string& id : order) {
        const std::vector<Pair>& recorded = pairs[ascii_lowercase(id)];
        std::vector<Pair> distinct;
        std::vector<std::string> signatures;
        // Runs parallel to `recorded`, as `signatures` does to `distinct`. With members A and B
        // alike and C different, `distinct` is [A, C], `signatures` is [s1, s2] and this is [s1,
        // s1, s2].
        std::vector<std::string> all_signatures;
        for (const Pair& p : recorded) {
            std::string signature = entry_signature(p.member->list, *p.entry);
            all_signatures.push_back(signature);
            if (std::find(signatures.begin(), signatures.end(), signature) == signatures.end()) {
                signatures.push_back(std::move(signature));
                distinct.push_back(p);
            }
        }
        std::size_t chosen = 0;
        bool by_user = false;
        // When all entries are alike, a stored choice is not consulted and no conflict is
        // reported.
        if (distinct.size() > 1) {
            std::optional<std::size_t> picked;
            for (const auto& [mod, reference] : definition.conflictResolutions) {
                if (!equals_ignoring_ascii_case(mod, id)) continue;
                // All recorded members are searched, because the chosen one may have been folded
                // into an earlier, identical entry: choosing B above finds s1 and so picks index
                // 0, which is A.
                for (std::size_t i = 0; i < recorded.size(); ++i) {
                    if (!same_reference(recorded[i].member->reference, reference)) continue;
                    const auto at =
                        std::find(signatures.begin(), signatures.end(), all_signatures[i]);
                    picked = static_cast<std::size_t>(at - signatures.begin());
                    break;
                }
                // The first stored key that matches the mod ends the search. If its member does
                // not list the mod, `picked` stays empty and the default rule decides.
                break;
            }
            if (picked) {
                chosen = *picked;
                by_user = true;
            } else {
                // The scan moves only to a strictly better entry: versions 1.0, 2.0 and 2.0 with a
                // config file take `chosen` from 0 to 1 to 2.
                for (std::size_t i = 1; i < distinct.size(); ++i) {
                    if (better_than(distinct[i].member->list, *distinct[i].entry,
                                    distinct[chosen].member->list, *distinct[chosen].entry))
                        chosen = i;
                }
            }
            GroupConflict conflict{id, {}, distinct[chosen].member->reference, by_user};
            for (const Pair& p : distinct) {
                conflict.choices.push_back(
                    ConflictChoice{p.member->reference, p.member->name, trimmed_version(*p.entry),
                                   entry_has_config(p.member->list, *p.entry)});
            }
            out.conflicts.push_back(std::move(conflict));
        }
        const Pair& winner = distinct[chosen];
        ModlistMod entry = *winner.entry;
        // The winner may spell the id in another case; the merged list uses the first spelling.
        entry.modId = id;
        merged.mods->push_back(std::move(entry));
        // Only the winner's configurations are copied, so one mod does not get a mix of files from
        // several members.
        for (const ModlistConfig* config : configs_for_mod(winner.member->list, id)) {
            if (!merged.configurations) merged.configurations.emplace();
            merged.configurations->push_back(*config);
        }
    }

    const std::string name(trim_white_space(definition.name.value_or("")));
    merged.name = name.empty() ? std::string(kUnnamedGroup) : name;
    merged.description = trimmed_text(definition.description);
    merged.version = trimmed_text(definition.version);
    merged.gameVersion = trimmed_text(definition.gameVersion);
    merged.icon = clean_icon_name(definition.icon);
    merged.iconColor = clean_icon_name(definition.iconColor);
    // Set even when empty, whereas the configurations stay absent if no winner brings one.
    merged.disabledEntries = std::move(disabled);
    merged.includeModStatus =
        std::any_of(members.begin(), members.end(),
                    [](const LoadedMember& m) { return carries_states(m.list); });
    merged.includeModVersions = std::any_of(
        members.begin(), members.end(), [](const LoadedMember& m) { return has_versions(m.list); });
    merged.exclusive = true;
    return out;
}

}  // namespace tovrin::modlists
