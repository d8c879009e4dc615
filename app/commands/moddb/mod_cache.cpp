/*
 * Measures the mod library and cuts it back to the configured size. A trim lists the library and
 * adds up the sizes; only when the total is over the limit does it collect the versions to keep,
 * from the installed mods and the stored lists, and delete the other entries until the total fits.
 * The statistics use the same listing, so both count the same files. No function here takes the
 * operation lock, so a caller that trims must already hold it to stay apart from installs.
 */
#include "app/commands/moddb/mod_cache.h"

#include <algorithm>
#include <system_error>

#include "app/commands/moddb/stored_list_versions.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/logging/log.h"
#include "app/state/environment_cache.h"
#include "app/state/moddb_client.h"
#include "core/fsutil.h"
#include "core/text/ascii.h"

namespace tovrin::app {

namespace fs = std::filesystem;

namespace {

// Both the id and the version must match, so another version of a kept mod can still be deleted.
// Only the kept pair is cleaned here; the entry's values are compared as listed.
bool is_protected(const mods::LibraryEntry& entry, const std::vector<ProtectedVersion>& kept) {
    return std::any_of(kept.begin(), kept.end(), [&](const ProtectedVersion& pair) {
        return equals_ignoring_ascii_case(sanitize_file_name(pair.first, "mod"), entry.mod_id) &&
               equals_ignoring_ascii_case(sanitize_file_name(pair.second, "version"),
                                          entry.version);
    });
}

// The installed mods as a finished scan found them: the cached ones, else (no scan yet in this
// process, or the cache emptied by a profile change) those of a scan made now. None when no scan
// can be made, as then nothing tells which copies the installed mods need.
std::optional<std::vector<mods::InstalledMod>> scanned_mods(AppState& state) {
    // The mods are copied out inside the read, so the cache is no longer being read when the scan
    // below refills it.
    auto cached = state.mods_cache.read(
        [](const ModsCache& cache) -> std::optional<std::vector<mods::InstalledMod>> {
            if (!cache.scanned) return std::nullopt;
            return cache.mods;
        });
    if (cached) return cached;
    if (!refresh_mods_cache(state)) return std::nullopt;
    return mods_snapshot(state);
}

std::optional<std::vector<ProtectedVersion>> protected_versions(AppState& state) {
    const auto installed = scanned_mods(state);
    if (!installed) return std::nullopt;
    std::vector<ProtectedVersion> kept;
    // A mod without a version names no particular library copy, so it protects nothing.
    for (const auto& mod : *installed)
        if (mod.version) kept.emplace_back(mod.modId, *mod.version);
    for (auto& pair : stored_list_versions(state)) kept.push_back(std::move(pair));
    return kept;
}

void remove_if_empty(const fs::path& folder, const fs::path& library) {
    // The library folder itself stays, even when the trim has emptied it.
    if (folder == library) return;
    std::error_code ignored;
    if (fs::is_empty(folder, ignored) && !ignored) fs::remove(folder, ignored);
}

}  // namespace

std::vector<mods::LibraryEntry> trim_candidates(std::vector<mods::LibraryEntry> entries,
                                                const std::vector<ProtectedVersion>& kept) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.last_write < b.last_write; });
    std::erase_if(entries, [&](const mods::LibraryEntry& entry) { return is_protected(entry, kept); });
    return entries;
}

void enforce_mod_cache_limit(AppState& state, const moddb::ModDbClient& client,
                             const DetectedEnvironment& environment) {
    // Widening before the multiplication keeps large limits intact: 4096 MB is 4294967296 bytes,
    // one more than 32 bits can hold.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(environment.settings.mod_cache_limit_mb) * 1048576ULL;
    const fs::path& library = client.library_folder();
    auto entries = mods::list_mod_library(library);
    std::uint64_t total = 0;
    for (const auto& entry : entries) total += entry.size;
    if (total <= limit) return;

    // Collecting the kept versions may need a scan, so it waits until the library is known to be
    // over its limit.
    const auto kept = protected_versions(state);
    if (!kept) return;
    std::uint64_t freed = 0;
    for (const auto& entry : trim_candidates(std::move(entries), *kept)) {
        // With a limit of 100, a total of 150 and candidates of 30, 40 and 50, the total drops to
        // 120 and then 80, and the third file stays.
        if (total <= limit) break;
        std::error_code error;
        // A file that was not deleted is not counted as freed, so the loop goes on to the next
        // candidate.
        if (!fs::remove(entry.path, error) || error) continue;
        const fs::path parent = entry.path.parent_path();
        remove_if_empty(parent, library);
        // Up to two folder levels above the file are tidied. The check stops the walk from
        // climbing above the library when the file lay directly in it.
        if (parent != library) remove_if_empty(parent.parent_path(), library);
        freed += entry.size;
        total -= entry.size;
    }
    if (freed > 0) log::info("tovrin_app::moddb", "Mod cache over its limit; freed {} bytes", freed);
}

Result<ModCacheStats, std::string> mod_cache_stats_of(AppState& state) {
    auto client = moddb_client(state);
    if (!client) return Err{std::move(client).error()};
    const auto environment = current_environment(state);
    std::uint64_t bytes = 0;
    for (const auto& entry : mods::list_mod_library(client.value()->library_folder()))
        bytes += entry.size;
    return ModCacheStats{static_cast<double>(bytes), environment.settings.mod_cache_limit_mb,
                         client.value()->library_folder().string()};
}

}  // namespace tovrin::app
