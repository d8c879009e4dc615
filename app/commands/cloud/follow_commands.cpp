/*
 * Takes online modlists into the local store and keeps or ends the link to their source. Saving
 * and syncing both read the online list first, put a subscription record on it, and write it to
 * the manager folder; unsubscribing writes the stored list back without that record. Each command
 * ends by reading the summary of the saved list from disk, so the page sees what was really
 * stored. The follower mark in the online store is handled apart from the local file, through a
 * signed-in session whose user id is part of the mark's path.
 */
#include "app/commands/cloud/follow_commands.h"

#include <chrono>

#include <fmt/format.h>

#include "app/bridge/command_declaration.h"
#include "app/logging/log.h"
#include "app/state/cloud_clients.h"
#include "app/state/environment_cache.h"
#include "core/cloud/auth/keyed_session.h"
#include "core/cloud/follow/online_modlist.h"
#include "core/cloud/records/record_time.h"
#include "core/json/json.h"
#include "core/modlists/store/list_summaries.h"
#include "core/modlists/store/stored_list.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace {

// Used when the online list has no name or one made only of white space.
constexpr std::string_view default_copy_name = "Online modlist";

std::string now_text() { return cloud::published_time_text(std::chrono::system_clock::now()); }

// Wraps the plain-text error of read_online_modlist as the AppError that commands return.
Result<cloud::OnlineCopy, AppError> read_online(AppState& state, std::string_view registry_id) {
    auto copy = read_online_modlist(state, registry_id);
    if (!copy) return Err{AppError(copy.error())};
    return std::move(copy).value();
}

Result<modlists::ModlistSummary, AppError> summary_of(AppState& state, std::string_view id) {
    auto summary = modlists::stored_list_summary(manager_folder(state), id);
    if (!summary) return Err{AppError(summary.error().text())};
    return std::move(summary).value();
}

// The follower mark and the author's new-follower notice, unless this installation already
// follows the list; the failure's text otherwise.
std::optional<std::string> mark_follower(const cloud::CloudStore& store,
                                         const std::string& registry_id) {
    auto session = cloud::keyed_session(*store.auth);
    if (!session) return cloud::cloud_error_text(session.error());
    const auto& uid = session->userId;
    // The mark is looked up first so that following the same list again neither resets its time
    // nor sends the author a second notice.
    auto existing = cloud::authed_request(store, "GET", {"modlistSubscriptions", registry_id, uid});
    if (!existing) return cloud::cloud_error_text(existing.error());
    if (existing->status >= 200 && existing->status < 300) {
        // Only a successful reply with a value other than null counts as already following.
        // Another status, or a body that can't be parsed, goes on to the write below.
        auto value = cloud::parse_reply_json(existing->body);
        if (value && !value->is_null()) return std::nullopt;
    }
    // The keys are full paths from the root, which is why the request itself names no path. For
    // list r1 and user u1 the mark goes to /modlistSubscriptions/r1/u1, and one request carries
    // both mark and notice.
    json::Json patch = json::Json::object();
    // A placeholder that the database replaces with its own clock, so a wrong clock on this
    // machine doesn't matter.
    const json::Json server_time = {{".sv", "timestamp"}};
    patch[fmt::format("/modlistSubscriptions/{}/{}", registry_id, uid)] = server_time;
    patch[fmt::format("/modlistSubscriptionNotices/{}/{}", registry_id, uid)] = server_time;
    auto reply =
        cloud::authed_request(store, "PATCH", {}, std::nullopt, json::write_compact(patch));
    if (!reply) return cloud::cloud_error_text(reply.error());
    // A reply that arrived can still be a refusal, so the status is checked apart from the
    // transport error above.
    if (auto refused = cloud::check_status(*reply, "Subscribing"))
        return cloud::cloud_error_text(*refused);
    return std::nullopt;
}

// Removes the follower mark; every failure is dropped, the copy is unlinked either way.
void unmark_follower(AppState& state, const std::string& registry_id) {
    // The id becomes one segment of the path to delete, so anything but a single key is dropped
    // before a session is opened.
    if (!cloud::is_one_cloud_key(registry_id)) return;
    auto store = open_cloud_store(state);
    if (!store) return;
    auto session = cloud::keyed_session(*store->auth);
    if (!session) return;
    (void)cloud::authed_request(*store, "DELETE",
                                {"modlistSubscriptions", registry_id, session->userId});
}

Result<modlists::StoredList, AppError> load_list(AppState& state, std::string_view id) {
    auto loaded = modlists::load_stored_list(manager_folder(state), id);
    if (!loaded) return Err{AppError(loaded.error().text())};
    return std::move(loaded).value();
}

}  // namespace

Result<cloud::OnlineCopy, std::string> read_online_modlist(AppState& state,
                                                          std::string_view registry_id) {
    auto store = open_cloud_store(state);
    if (!store) return Err{cloud::cloud_error_text(store.error())};
    return cloud::read_online_modlist(*store, registry_id);
}

Result<modlists::ModlistSummary, AppError> save_online_copy(AppState& state,
                                                            std::string registryId, bool follow) {
    auto copy = read_online(state, registryId);
    if (!copy) return Err{copy.error()};
    auto& list = copy->list;
    // This is a view into the list's own name; the next line copies it into a string of its own.
    const auto trimmed = list.name ? trim_white_space(*list.name) : std::string_view{};
    const std::string name(trimmed.empty() ? default_copy_name : trimmed);
    std::optional<std::string> warning;
    if (follow) {
        const auto now = now_text();
        // Both revision fields start at the revision just read and both times at the same instant,
        // so a new copy begins level with its source.
        list.onlineSubscription =
            modlists::OnlineSubscription{registryId, copy->entry.revision, copy->entry.revision,
                                         now, now, std::nullopt, copy->uploader_id};
        auto store = open_cloud_store(state);
        if (!store) return Err{AppError(cloud::cloud_error_text(store.error()))};
        // A failure comes back as text and is kept until the list is saved; it is then logged, and
        // the command still succeeds.
        warning = mark_follower(*store, registryId);
    }
    auto saved = cloud::save_cloud_modlist(manager_folder(state), name, list, std::nullopt);
    if (!saved) return Err{AppError(saved.error())};
    if (warning)
        log::warn(cloud_commands_target,
                  "Subscribed locally, but the subscriber count wasn't updated: {}", *warning);
    // No id was passed to the save, so the summary is looked up by the id it returned.
    return summary_of(state, *saved);
}

Result<modlists::ModlistSummary, AppError> sync_subscription(AppState& state, std::string id) {
    auto stored = load_list(state, id);
    if (!stored) return Err{stored.error()};
    // Refers into the stored list, which must stay alive and unchanged until the new subscription
    // record has been built from it.
    const auto& link = stored->list.onlineSubscription;
    if (!link) return Err{AppError("That modlist doesn't follow an online modlist.")};
    auto copy = read_online(state, link->registryId.value_or(""));
    if (!copy) return Err{copy.error()};
    // The id under someone else's record is not the list this copy follows: for this copy the
    // list is gone.
    if (!cloud::is_followed_list(*copy, *link))
        return Err{AppError(std::string(cloud::online_modlist_gone))};
    const auto now = now_text();
    // The online list replaces the stored one as a whole, so local edits to a followed copy are
    // lost. Only parts of the old link are carried over.
    auto fresh = std::move(copy->list);
    // Keeps the registry id and the time the follow began, and sets both revisions to the one just
    // read. A link that has no uploader id yet takes the one from this read; an existing one is
    // never replaced.
    fresh.onlineSubscription = modlists::OnlineSubscription{
        link->registryId, copy->entry.revision, copy->entry.revision, link->subscribedAtUtc, now,
        now, link->uploaderId ? link->uploaderId : copy->uploader_id};
    // Saved under the same id, so the followed copy is updated in place.
    auto saved = cloud::save_cloud_modlist(manager_folder(state), "", fresh, id);
    if (!saved) return Err{AppError(saved.error())};
    return summary_of(state, id);
}

Result<modlists::ModlistSummary, AppError> unsubscribe(AppState& state, std::string id) {
    auto stored = load_list(state, id);
    if (!stored) return Err{stored.error()};
    // Taken out before the reset, because the registry id is still needed after the save.
    auto link = std::move(stored->list.onlineSubscription);
    stored->list.onlineSubscription.reset();
    // The local copy is unlinked first: if this save fails, the command stops and the follower
    // mark stays, matching the link still on disk.
    auto saved = cloud::save_cloud_modlist(manager_folder(state), "", stored->list, id);
    if (!saved) return Err{AppError(saved.error())};
    // A list that followed nothing has no mark to remove; it is just saved again and summarised.
    if (link && link->registryId) unmark_follower(state, *link->registryId);
    return summary_of(state, id);
}

// The arguments are listed in the order of the handler's parameters.
Command save_online_copy_command() {
    return command("save_online_copy", "Saves a local copy of an online modlist.", Runs::task,
                   log::Level::Info, state_param, arg<std::string>("registryId"),
                   arg<bool>("follow"), &save_online_copy);
}

Command sync_subscription_command() {
    return command("sync_subscription", "Replaces a subscribed copy with the latest online revision.",
                   Runs::task, log::Level::Info, state_param, arg<std::string>("id"),
                   &sync_subscription);
}

Command unsubscribe_command() {
    return command("unsubscribe", "Stops following: the local copy stays as a normal modlist.",
                   Runs::task, log::Level::Info, state_param, arg<std::string>("id"), &unsubscribe);
}

}  // namespace tovrin::app
