/*
 * Gets a release's file and puts it in place. fetch_release answers from the mod library when it
 * can, else it chooses a release and downloads it; the temporary flag in its result tells the
 * installing functions whether to delete the file afterwards. install_release installs one mod
 * straight away, stage_release_install and commit_staged_releases split the same work into
 * preparing a batch and committing it, and update_installed_mod replaces an existing copy.
 * refresh_lock is taken only around the steps that stage or change mods, so a download does not
 * hold it.
 */
#include "app/commands/moddb/release_fetch.h"

#include <system_error>
#include <unordered_map>

#include <fmt/format.h>
#include <unistd.h>

#include "app/bridge/events.h"
#include "app/logging/log.h"
#include "app/state/environment_cache.h"
#include "core/clientsettings/client_settings.h"
#include "core/fsutil.h"
#include "core/moddb/download_files.h"
#include "core/moddb/info_lookup.h"
#include "core/moddb/release_choice.h"
#include "core/moddb/release_download.h"
#include "core/mods/install/archive_check.h"
#include "core/mods/install/install_archive.h"
#include "core/mods/install/library_store.h"
#include "core/mods/install/mod_library.h"
#include "core/text/echo.h"

namespace tovrin::app {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view target = "tovrin_app::moddb";

// A text from outside (a mod id, a version, a link, a path) as one of several on a log line.
std::string each(std::string_view text) { return echoed(text, kEchoedCharsEach); }

void remove_quietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// A library file that passes the archive check, or none.
std::optional<fs::path> usable_library_file(const moddb::ModDbClient& client,
                                            const std::string& mod_id,
                                            const std::string& version,
                                            const std::optional<std::string>& file_name) {
    auto found = mods::find_cached_release_file(client.library_folder(), mod_id, version, file_name);
    // A copy that fails the check counts as no copy, so fetch_release moves on towards a download
    // and does not hand out a broken archive.
    if (found && mods::check_mod_archive(*found)) return found;
    return std::nullopt;
}

// Downloads into the downloads folder, checks the archive and then stores it in the library if one
// is kept. When the transfer or the check fails, the file is removed before the error is returned.
Result<FetchedRelease, std::string> download(const FetchContext& context, const std::string& key,
                                             const std::string& mod_id,
                                             const moddb::ModDbRelease& release) {
    const auto& client = context.client;
    auto fail = [](const moddb::ModDbError& error) { return Err{error.message()}; };
    // Checked first, so an offline client creates no folder and takes no download number.
    if (client.offline()) return fail(moddb::ModDbError::offline());

    std::error_code error;
    fs::create_directories(client.downloads_folder(), error);
    if (error)
        return fail({moddb::ModDbErrorKind::Save, error.message(), client.downloads_folder()});
    // The process id and a number taken from the client go into the name beside the mod id, to
    // keep downloads that share the folder apart.
    const fs::path file =
        client.downloads_folder() /
        moddb::download_file_name(::getpid(), mod_id, client.take_download_number());

    // The link comes from the Mod DB's data, so it is checked before any request is made. Whether
    // plain HTTP to the loopback host is allowed follows from the client's own base address.
    const auto rule = moddb::moddb_redirect_rule(client.base_address());
    auto address = moddb::checked_download_address(release.downloadUrl, rule.allow_loopback_http);
    if (!address) return fail(address.error());

    // The cancel flag is passed by address, so a cancel set while the transfer runs can still be
    // seen. Progress is sent under the caller's key.
    auto written = moddb::download_release_file(
        client, *address, file, &context.state.update_cancel, [&](double percent) {
            emit_update_progress(context.app, key, UpdateStage::Downloading, percent,
                                 std::nullopt);
        });
    if (!written) {
        remove_quietly(file);  // a partial download is of no use to anyone
        return fail(written.error());
    }
    // The check comes before the library store, so an archive that fails it is never kept for
    // later installs.
    if (auto checked = mods::check_mod_archive(file); !checked) {
        remove_quietly(file);
        return fail(moddb::ModDbError::unexpected(error_message(checked.error())));
    }
    FetchedRelease fetched{file, release.version, true, release.fileName};
    // A limit of 0 means no library is kept. The file stays in the downloads folder, and its
    // temporary flag of true leaves the deletion to the caller.
    if (context.environment.settings.mod_cache_limit_mb == 0) return fetched;
    auto kept = mods::store_download_in_mod_library(client.library_folder(), mod_id,
                                                    release.version, release.fileName, file);
    // Failing to store the file does not fail the fetch: the download itself is good, so it is
    // handed out as a temporary file.
    if (!kept) return fetched;
    // The library copy replaces the download here. Its temporary flag is false, which keeps
    // callers from deleting the library's file after the install.
    remove_quietly(file);
    return FetchedRelease{*kept, release.version, false, release.fileName};
}

void log_installed(const std::string& mod_id, const std::string& version,
                   const std::string& where) {
    log::info(target, "Installed {} {} into {}", each(mod_id), each(version), each(where));
}

}  // namespace

// Goes from the cheapest source to the dearest: the library by requested version, then the Mod DB
// information and the library again for the chosen release, and last a download. A requested
// version found in the first step needs no lookup.
Result<FetchedRelease, std::string> fetch_release(
    const FetchContext& context, const std::string& key, const std::string& mod_id,
    const std::optional<std::string>& installed_version,
    const std::optional<std::string>& requested_version) {
    const auto& client = context.client;
    if (requested_version) {
        // No release has been chosen yet, so there is no file name to search by; the result takes
        // its name from the file found.
        if (auto file = usable_library_file(client, mod_id, *requested_version, std::nullopt)) {
            log::info(target, "Using {} {} from the mod library ({})", each(mod_id),
                      each(*requested_version), each(file->string()));
            return FetchedRelease{*file, *requested_version, false, file->filename().string()};
        }
    }
    auto [info, error] = moddb::lookup_info(client, context.environment, mod_id);
    if (!info) {
        // A lookup can come back empty without an error, and only then does the general text below
        // apply.
        if (error) return Err{*error};
        return Err{fmt::format("{} isn't on the Mod DB, or it hasn't been looked up yet.",
                               echoed(mod_id))};
    }
    const moddb::ModDbRelease* release =
        moddb::choose_release(*info, installed_version, requested_version);
    // A null pointer means that no release fits the installed and requested versions.
    if (!release) return Err{std::string(moddb::no_matching_release_text)};

    log::info(target, "Downloading {} {} from {}", each(mod_id), each(release->version),
              each(release->downloadUrl));
    emit_update_progress(context.app, key, UpdateStage::Downloading, 0.0, std::nullopt);
    // This second look covers a call without a requested version, and can now search by the
    // release's own file name.
    if (auto file = usable_library_file(client, mod_id, release->version, release->fileName))
        return FetchedRelease{*file, release->version, false, release->fileName};
    return download(context, key, mod_id, *release);
}

namespace {

// A fresh install once its file is fetched: the Mods folder and the archive request.
struct PreparedInstall {
    fs::path mods_folder;
    FetchedRelease fetched;
    mods::ArchiveInstallRequest request;
};

// The shared first half of install_release and stage_release_install: everything up to the point
// where the archive is ready to be unpacked or staged.
Result<PreparedInstall, std::string> prepare_fresh_install(
    const FetchContext& context, const std::string& key, const std::string& mod_id,
    const std::optional<std::string>& version) {
    // The data folder is resolved before the fetch, so a missing one fails without a download.
    auto folder = data_folder(context.state);
    if (!folder) return Err{std::move(folder).error()};
    auto fetched = fetch_release(context, key, mod_id, std::nullopt, version);
    if (!fetched) return Err{std::move(fetched).error()};
    emit_update_progress(context.app, key, UpdateStage::Installing, std::nullopt, std::nullopt);
    fs::path mods_folder = folder->data_dir / "Mods";
    // The values go in by position. A fresh install replaces nothing, so the replaced version is
    // empty and the flag for keeping the replaced copy is false; update_installed_mod fills in
    // both.
    mods::ArchiveInstallRequest request{mods::IntoModsFolder{mods_folder},
                                        mod_id,
                                        fetched->version,
                                        std::nullopt,
                                        fetched->fileName,
                                        false,
                                        fetched->temporary};
    // The request holds its own copies of the folder, version and file name, so moving the
    // originals out here leaves it intact.
    return PreparedInstall{std::move(mods_folder), std::move(fetched).value(), std::move(request)};
}

// The version, or the logged error text of a failed install.
Result<std::string, std::string> settle_install(const std::string& mod_id,
                                                const std::string& version,
                                                const fs::path& mods_folder,
                                                const Status& installed) {
    if (!installed) {
        const std::string text = error_message(installed.error());
        log::warn(target, "Could not install {} {}: {}", each(mod_id), each(version), each(text));
        return Err{text};
    }
    log_installed(mod_id, version, mods_folder.string());
    return version;
}

}  // namespace

Result<std::string, std::string> install_release(const FetchContext& context,
                                                 const std::string& key, const std::string& mod_id,
                                                 const std::optional<std::string>& version) {
    auto prepared = prepare_fresh_install(context, key, mod_id, version);
    if (!prepared) return Err{std::move(prepared).error()};
    // The lambda limits refresh_lock to the install itself, so deleting the download and logging
    // happen after its release. It also drops the installed path, leaving the plain status that
    // settle_install expects.
    const Status installed = [&]() -> Status {
        std::lock_guard lock(context.state.refresh_lock);
        auto done = mods::install_mod_archive(prepared->request, prepared->fetched.path,
                                              context.client.library_folder());
        if (!done) return Err{std::move(done).error()};
        return ok_status;
    }();
    // Runs after success and failure alike. A file from the library is not temporary and stays.
    if (prepared->fetched.temporary) remove_quietly(prepared->fetched.path);
    return settle_install(mod_id, prepared->fetched.version, prepared->mods_folder, installed);
}

// Like install_release up to the fetched file, but the copy only goes into the batch. The mod
// counts as installed once commit_staged_releases has reported on it.
Result<StagedRelease, std::string> stage_release_install(const FetchContext& context,
                                                         const std::string& key,
                                                         const std::string& mod_id,
                                                         const std::optional<std::string>& version,
                                                         mods::StagedCopies& batch) {
    auto prepared = prepare_fresh_install(context, key, mod_id, version);
    if (!prepared) return Err{std::move(prepared).error()};
    Result<fs::path> staged = [&] {
        std::lock_guard lock(context.state.refresh_lock);
        return mods::stage_fresh_install(prepared->request, prepared->fetched.path, batch);
    }();
    // The staged copy holds the bytes now; a download is of no further use.
    if (prepared->fetched.temporary) remove_quietly(prepared->fetched.path);
    if (!staged) {
        // Passing the failure through settle_install gives it the same log line and text as a
        // direct install. The status is an error, so the result is one too and its error can be
        // taken.
        auto failed = settle_install(mod_id, prepared->fetched.version, prepared->mods_folder,
                                     Status(Err{std::move(staged).error()}));
        return Err{std::move(failed).error()};
    }
    // The staged path is stored as the target, by which commit_staged_releases finds this
    // release's outcome.
    return StagedRelease{key, mod_id, prepared->fetched.version, prepared->mods_folder, *staged};
}

std::vector<Result<std::string, std::string>> commit_staged_releases(
    const FetchContext& context, mods::StagedCopies& batch,
    const std::vector<StagedRelease>& staged) {
    std::vector<mods::StagedCopies::Outcome> outcomes;
    {
        // One lock covers the whole commit, so nothing else that takes refresh_lock runs between
        // two mods of the batch.
        std::lock_guard lock(context.state.refresh_lock);
        outcomes = batch.commit();
    }
    // The map points into outcomes, which must therefore stay unchanged until the results are
    // built. If a target appeared twice, emplace would keep the first outcome.
    std::unordered_map<std::string, const Status*> by_target;
    for (const auto& outcome : outcomes)
        by_target.emplace(outcome.target.native(), &outcome.status);
    std::vector<Result<std::string, std::string>> results;
    results.reserve(staged.size());
    // The results follow the order of staged, not of the commit: for staged A and B with outcomes
    // B and A, the results are still A and B. Callers can match them by position.
    for (const auto& release : staged) {
        const auto outcome = by_target.find(release.target.native());
        // A release whose target has no outcome gets an error and is not skipped, which keeps one
        // result for each staged release.
        const Status installed = outcome != by_target.end()
                                     ? *outcome->second
                                     : Status(Err{io_error_at(release.target, "not staged")});
        results.push_back(
            settle_install(release.mod_id, release.version, release.mods_folder, installed));
    }
    return results;
}

namespace {

// Keeps a switched-off mod switched off under its new version. Best effort: a failure leaves
// the entry as it was, and the update still counts as done.
void carry_disabled_entry(AppState& state, const mods::InstalledMod& mod,
                          const std::string& new_version) {
    auto folder = data_folder(state);
    if (!folder) return;
    (void)edit_client_settings(folder->data_dir, [&](ClientSettings& settings) {
        // The old version's entry is switched on before the new one is switched off. For a
        // disabled mod going from 1.2.0 to 1.3.0, the first call activates 1.2.0 and the second
        // deactivates 1.3.0. The |= runs the second call whatever the first returned, and the
        // lambda reports whether either changed the settings.
        bool changed = set_mod_active_in_client_settings(
            settings, mod.modId,
            mod.version ? std::optional<std::string_view>(*mod.version) : std::nullopt, true);
        changed |= set_mod_active_in_client_settings(settings, mod.modId, new_version, false);
        return changed;
    });
}

}  // namespace

Result<std::string, std::string> update_installed_mod(const FetchContext& context,
                                                      const mods::InstalledMod& mod,
                                                      const std::optional<std::string>& version) {
    // Only folders and zip files have a replace target below, so loose source files and assemblies
    // are refused before anything is fetched.
    if (mod.sourceKind == mods::ModSourceKind::SourceCode ||
        mod.sourceKind == mods::ModSourceKind::Assembly)
        return Err{std::string(loose_mod_not_updatable_text)};
    // Unlike a fresh install, this passes the installed version on, so the choice of release can
    // take it into account.
    auto fetched = fetch_release(context, mod.key, mod.modId, mod.version, version);
    if (!fetched) return Err{std::move(fetched).error()};
    emit_update_progress(context.app, mod.key, UpdateStage::Installing, std::nullopt,
                         std::nullopt);

    const fs::path source(mod.sourcePath);
    mods::ArchiveTarget replaced = mod.sourceKind == mods::ModSourceKind::Folder
                                       ? mods::ArchiveTarget{mods::ReplaceFolder{source}}
                                       : mods::ArchiveTarget{mods::ReplaceZip{source}};
    // With a limit of 0 no library is kept, so the replaced copy is not kept either.
    const bool keep_replaced = context.environment.settings.mod_cache_limit_mb != 0;
    mods::ArchiveInstallRequest request{replaced,          mod.modId,     fetched->version,
                                        mod.version,       fetched->fileName, keep_replaced,
                                        fetched->temporary};
    Result<fs::path> installed = [&] {
        std::lock_guard lock(context.state.refresh_lock);
        auto result =
            mods::install_mod_archive(request, fetched->path, context.client.library_folder());
        // The settings are edited under the same refresh_lock as the install, so a rescan waiting
        // for that lock does not see the new version before its switched-off state has been
        // carried over. A failed install leaves the settings alone.
        if (result && !mod.isActive) carry_disabled_entry(context.state, mod, fetched->version);
        return result;
    }();
    if (fetched->temporary) remove_quietly(fetched->path);
    // The question mark only fills the log lines for a mod without a version; the request above
    // carries the empty value.
    const std::string old_version = mod.version.value_or("?");
    if (!installed) {
        const std::string text = error_message(installed.error());
        log::warn(target, "Could not install {} {} in place of {}: {}", each(mod.modId),
                  each(fetched->version), each(old_version), each(text));
        return Err{text};
    }
    log::info(target, "Installed {} {} in place of {} ({})", each(mod.modId),
              each(fetched->version), each(old_version), each(mod.sourcePath));
    return fetched->version;
}

}  // namespace tovrin::app
