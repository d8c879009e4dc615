/*
 * Answers whether a newer release exists and whether the app can install it itself. A fresh cached
 * answer is returned at once; otherwise the release list is fetched, the newest suitable release
 * chosen and its manifest requested. Failing to get the list fails the check, while a missing
 * manifest only turns off installing. The finished answer is logged and stored in the cache the
 * caller passes in.
 */
#include "core/updater/release_check.h"

#include <fmt/format.h>

#include "core/http/address_policy.h"
#include "core/text/white_space.h"
#include "core/updater/executable_replace.h"
#include "core/updater/release_choice.h"
#include "core/updater/release_json.h"
#include "core/updater/release_version.h"
#include "core/updater/update_platform.h"

namespace tovrin::updater {

namespace {

constexpr std::string_view manifest_asset_name = "latest.json";

void log_line(const UpdaterSetup& setup, UpdateLogLevel level, const std::string& text) {
    // The log callback is optional; without one the text is dropped.
    if (setup.log) setup.log(level, text);
}

// Trailing slashes are dropped, so the setting gives the same address with or without them.
std::string release_list_address(std::string_view api) {
    while (!api.empty() && api.back() == '/') api.remove_suffix(1);
    return std::string(api) + std::string(release_list_path);
}

// The reply's failure as the HTTP layer describes it: a transport error or an unsuccessful status.
std::optional<std::string> failure_of(const Result<http::HttpResponse, http::HttpError>& reply,
                                      std::string_view address) {
    if (!reply) return reply.error().text;
    if (!reply->is_success())
        return http::status_error(reply->status, http::shown_address(address)).text;
    return std::nullopt;
}

Result<std::vector<GhRelease>, std::string> fetch_release_list(const http::HttpClient& client,
                                                               const UpdaterSetup& setup) {
    const auto address = release_list_address(setup.release_api);
    // A copy of the client's options, so the extra header goes with this request alone and the
    // later manifest request does not carry it.
    auto options = client.options();
    options.headers.push_back({"Accept", "application/vnd.github+json"});
    const auto reply = client.get(address, options);
    // Must come before the general failure test, which would word it as a failed check. A list
    // that is too large is reported like one that cannot be parsed: it could not be read.
    if (!reply && reply.error().kind == http::HttpErrorKind::TooLarge)
        return Err{fmt::format("Could not read the release list: {}", reply.error().text)};
    if (auto failure = failure_of(reply, address))
        return Err{fmt::format("Could not check for updates: {}", *failure)};
    auto releases = parse_release_list(reply->body);
    if (!releases) return Err{fmt::format("Could not read the release list: {}", releases.error())};
    return std::move(releases).value();
}

// The chosen release's manifest; a failed request is logged, an unreadable body is not.
std::optional<Manifest> fetch_manifest(const GhRelease& release, const http::HttpClient& client,
                                       const UpdaterSetup& setup) {
    // The first asset with exactly this name counts. A release without one gives no manifest and
    // logs nothing, as it is no error.
    const GhAsset* asset = nullptr;
    for (const auto& a : release.assets) {
        if (a.name == manifest_asset_name) {
            asset = &a;
            break;
        }
    }
    if (asset == nullptr) return std::nullopt;
    const auto& address = asset->browser_download_url;
    const auto reply = client.get(address);
    if (auto failure = failure_of(reply, address)) {
        log_line(setup, UpdateLogLevel::Warn,
                 fmt::format("Could not read {}: {}", address, *failure));
        // The failure stops here: the player still hears of the update, with `canInstall` false.
        return std::nullopt;
    }
    return parse_manifest(reply->body);
}

bool executable_replaceable(const UpdaterSetup& setup) {
    // A path given in the setup takes the place of the running executable, which is then not
    // looked up at all.
    if (setup.executable) return can_replace_in_place(*setup.executable);
    const auto running = running_executable_path();
    return running && can_replace_in_place(*running);
}

bool installable(const std::optional<Manifest>& manifest, const ReleaseVersion& version,
                 const UpdaterSetup& setup) {
    // A build without an update key could verify no download: offering the install would only
    // fetch a whole build to refuse it.
    if (!manifest || setup.update_key.empty()) return false;
    // Versions are compared after parsing, not as text. A manifest that names a version other than
    // the chosen release's, or has no entry for this platform, rules out installing. The file
    // checks come last, so the disk is touched only when the rest holds.
    const auto manifest_version = parse_release_version(manifest->version);
    return manifest_version && *manifest_version == version && platform_entry(*manifest) &&
           executable_replaceable(setup);
}

std::optional<std::string> notes_of(const GhRelease& release) {
    // A body of nothing but white space counts as no notes; any other body is passed on untrimmed.
    if (!release.body || is_blank(*release.body)) return std::nullopt;
    return release.body;
}

AvailableUpdate build_update(const GhRelease& release, const ReleaseVersion& version,
                             std::optional<Manifest> manifest, const UpdaterSetup& setup) {
    AvailableUpdate update;
    update.version = version_text(version);
    update.pageUrl = release.html_url;
    update.notes = notes_of(release);
    // Must run before the next line, which moves the manifest away. The manifest is kept even when
    // installing is ruled out.
    update.canInstall = installable(manifest, version, setup);
    update.manifest = std::move(manifest);
    return update;
}

void log_answer(const UpdaterSetup& setup, const UpdateAnswer& answer,
                const ReleaseVersion& running) {
    // An answer without an update means that no release was chosen, and is logged as being up to
    // date.
    if (answer.update) {
        log_line(setup, UpdateLogLevel::Info,
                 fmt::format("Update check: Tovrin {} is available (running {}, installable in the "
                             "app: {})",
                             answer.update->version, version_text(running),
                             answer.update->canInstall ? "true" : "false"));
    } else {
        log_line(setup, UpdateLogLevel::Info,
                 fmt::format("Update check: {} is the newest version", version_text(running)));
    }
}

}  // namespace

Result<UpdateAnswer, std::string> check_for_update(const UpdaterSetup& setup,
                                                   UpdateCheckCache& cache) {
    // A cached answer skips the requests and the log line as well as the version check below.
    if (auto cached = cache.fresh_answer()) return std::move(*cached);

    // Parsed before anything is sent: without a readable version of its own, the app has nothing
    // to compare releases with. None of the error returns reaches the store below, so a failed
    // check is not remembered.
    const auto running = parse_release_version(setup.manager_version);
    if (!running) return Err{fmt::format("Bad app version {}", setup.manager_version)};
    auto client = updater_http_client(setup);
    if (!client) return Err{std::move(client).error()};
    auto releases = fetch_release_list(*client, setup);
    if (!releases) return Err{std::move(releases).error()};

    UpdateAnswer answer;
    if (const auto chosen = choose_newest_release(*releases, *running)) {
        // `index` is a position in the fetched list, so the list must stay unchanged and alive
        // while `release` refers to it. Only the chosen release's manifest is requested.
        const auto& release = (*releases)[chosen->index];
        answer.update =
            build_update(release, chosen->version, fetch_manifest(release, *client, setup), setup);
    }
    log_answer(setup, answer, *running);
    // "No update" is stored as well, so a repeated check can be answered without asking again
    // while the cache counts it as fresh.
    cache.store(answer);
    return answer;
}

}  // namespace tovrin::updater
