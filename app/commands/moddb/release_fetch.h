// Getting one release of one mod into the game's Mods folder, for every road that does it
// (install_mod, update_mods, fix_dependencies and, later, modlist applies):
//   fetch_release         the file from the mod library, or downloaded into "Temp Cache/tovrin3
//                         Downloads" with `update-progress` (stage downloading) under `key`, and
//                         stopped by the state's update_cancel flag ("Cancelled.");
//   install_release       fetched, then installed freshly into Mods (stage installing);
//   update_installed_mod  fetched, then put in place of an installed copy; a switched-off mod
//                         stays switched off under its new version;
//   stage_release_install install_release for many mods at once: each copy waits in a batch
//                         (mods::StagedCopies) until commit_staged_releases flushes them all
//                         together and puts them in place.
// None of them takes the operation lock or asks whether the game runs: their callers do both.
// The archive install (and a batch's staging and commit) runs under the state's refresh_lock, so
// a rescan never sees a half-swapped mod; the download runs without any lock. Each single install
// is durable when it returns; a staged one only once its batch is committed. Errors are the
// texts the page shows. Blocking; run from a command's task.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/bridge/command_context.h"
#include "app/state/app_state.h"
#include "core/environment/detected_environment.h"
#include "core/moddb/client.h"
#include "core/mods/install/staged_copies.h"
#include "core/mods/installed_mod.h"
#include "core/result.h"

namespace tovrin::app {

inline constexpr std::string_view loose_mod_not_updatable_text =
    "Loose .cs and .dll mods can't be updated automatically.";

struct FetchedRelease {
    std::filesystem::path path;
    std::string version;
    // The file lies in the downloads folder and is deleted once installed.
    bool temporary = false;
    std::optional<std::string> fileName;
};

// The context every fetch needs: where events go, the state, the client and the environment.
struct FetchContext {
    const AppHandle& app;
    AppState& state;
    const moddb::ModDbClient& client;
    const DetectedEnvironment& environment;
};

Result<FetchedRelease, std::string> fetch_release(const FetchContext& context,
                                                  const std::string& key,
                                                  const std::string& mod_id,
                                                  const std::optional<std::string>& installed_version,
                                                  const std::optional<std::string>& requested_version);

// The installed version, or the error text.
Result<std::string, std::string> install_release(const FetchContext& context,
                                                 const std::string& key,
                                                 const std::string& mod_id,
                                                 const std::optional<std::string>& version);

// A fresh install whose copy waits in a batch.
struct StagedRelease {
    std::string key;
    std::string mod_id;
    std::string version;
    std::filesystem::path mods_folder;
    std::filesystem::path target;
};

// install_release up to the copy, which is staged in `batch` instead of put in place: the same
// fetch, events, refusals and error texts (a failure is logged as install_release logs it). The
// mod is installed only by commit_staged_releases.
Result<StagedRelease, std::string> stage_release_install(const FetchContext& context,
                                                         const std::string& key,
                                                         const std::string& mod_id,
                                                         const std::optional<std::string>& version,
                                                         mods::StagedCopies& batch);

// Commits `batch` under the refresh lock and gives, for each of `staged` in order, the installed
// version or the error text, logged as install_release logs them.
std::vector<Result<std::string, std::string>> commit_staged_releases(
    const FetchContext& context, mods::StagedCopies& batch,
    const std::vector<StagedRelease>& staged);

// The new version, or the error text; progress under the mod's own key.
Result<std::string, std::string> update_installed_mod(const FetchContext& context,
                                                      const mods::InstalledMod& mod,
                                                      const std::optional<std::string>& version);

}  // namespace tovrin::app
