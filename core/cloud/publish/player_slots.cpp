/*
 * Reads and fills the player's slots, with claim_player_slots as the first request step of both,
 * so ownership is settled before /users/{playerKey} is read. publish_to_slot then works from the
 * object that read gave: it decides whether the slot may be written, which revision and times
 * carry over, and builds all records from one prepared content. Its checks on slot, content and
 * limits come before the final PATCH, so a refused publish changes no slot, though the owner mark
 * may already have been claimed.
 */
#include "core/cloud/publish/player_slots.h"

#include <fmt/format.h>

#include "core/cloud/records/content_limits.h"
#include "core/cloud/records/record_time.h"
#include "core/cloud/store/cloud_keys.h"
#include "core/modlists/format/online_records.h"

namespace tovrin::cloud {

namespace {

using json::Json;
using json::trimmed_json_string_field;

bool is_success(const CloudReply& reply) { return reply.status >= 200 && reply.status <= 299; }

// The owner text of /owners/{playerKey}, when the read gave one.
Result<std::optional<std::string>, CloudError> read_owner(const CloudStore& store,
                                                          const std::string& key,
                                                          std::string& uid) {
    // `uid` is set as soon as there is a reply, whatever its status, because the caller compares
    // it with the owner and writes it as the new mark.
    auto reply = authed_request(store, "GET", {"owners", key});
    if (!reply) return Err{std::move(reply).error()};
    uid = reply->uid;
    // A refused or missing read counts as no known owner, which leads the caller to try a claim;
    // the store's answer to that write then decides.
    if (!is_success(*reply)) return std::optional<std::string>();
    auto body = parse_reply_json(reply->body);
    if (!body) return Err{std::move(body).error()};
    // An unclaimed key reads as JSON null, which is no string and so gives no owner.
    if (!body->is_string()) return std::optional<std::string>();
    return std::optional<std::string>(body->get<std::string>());
}

// Tries two fields in order before the fallback: a record holding only `dateAdded` gives that time
// when asked for `createdAt` then `dateAdded`.
std::string time_or(const Json& record, std::string_view first, std::string_view second,
                    const std::string& fallback) {
    if (auto value = trimmed_json_string_field(record, first)) return *value;
    if (auto value = trimmed_json_string_field(record, second)) return *value;
    return fallback;
}

// Works on a copy. The local link fields and `version` don't go online, and the uploader fields
// are set from the player whatever the content said.
Json prepared_content(const Json& content, const PlayerIdentity& player) {
    Json prepared = content;
    for (const char* key : {"onlineSubscription", "published", "version"}) prepared.erase(key);
    prepared["uploader"] = player.name;
    prepared["uploaderName"] = player.name;
    prepared["uploaderId"] = player_key(player);
    return prepared;
}

// The revision of the new write and whether it stays at the current record's.
std::pair<double, bool> next_revision(const Json* current, const Json& prepared) {
    // A first publish starts at 1. From revision 4, a changed description alone gives {4, true},
    // while an added mod gives {5, false}.
    if (current == nullptr) return {1, false};
    const double revision = modlists::read_revision(*current);
    if (!current->is_object()) return {revision + 1, false};
    const auto content = current->find("content");
    // The new side must already be the prepared content, as that is the form in which the old
    // content was stored.
    if (content != current->end() && modlists::same_list_content(*content, prepared))
        return {revision, true};
    return {revision + 1, false};
}

}  // namespace

std::string owner_conflict_message(std::string_view player_id, std::string_view user_id) {
    return fmt::format(
        "The online modlists of player {} belong to another installation of Tovrin (one with a "
        "different firebase-auth.json). If that installation is yours, copy its "
        "firebase-auth.json into this installation's Tovrin folder. If it isn't (someone else "
        "may have claimed your player ID first) or you lost that file, only the author of Tovrin "
        "can give the lists to this installation: send them the player ID {} and this "
        "installation's ID {}.",
        player_id, player_id, user_id);
}

// Three outcomes for the owner mark: ours goes straight on to the slots, another's is a conflict,
// and none leads to a PUT of our user id.
Result<Json, CloudError> claim_player_slots(const CloudStore& store, const PlayerIdentity& player) {
    const auto key = player_key(player);
    std::string uid;
    auto owner = read_owner(store, key, uid);
    if (!owner) return Err{std::move(owner).error()};
    // An empty mark passes this test and is handled by the claim below.
    if (*owner && **owner != uid)
        return Err{CloudError::message(owner_conflict_message(player.uid, uid))};
    if (!*owner) {
        auto claim = authed_request(store, "PUT", {"owners", key}, std::nullopt,
                                    json::write_compact(Json(uid)));
        if (!claim) return Err{std::move(claim).error()};
        if (claim->status == 401 || claim->status == 403) {
            // Another claim of this installation (a second command, a second window) may have
            // won the race for the empty mark; only an owner other than us is a conflict.
            auto again = read_owner(store, key, uid);
            // The second read decides: if it shows our own user id the claim counts as made, and
            // if it shows no owner or another one it is a conflict.
            if (!again) return Err{std::move(again).error()};
            if (!*again || **again != uid)
                return Err{CloudError::message(owner_conflict_message(player.uid, claim->uid))};
        } else if (auto e = check_status(*claim, "Claiming the player's cloud slots")) {
            return Err{std::move(*e)};
        }
    }
    auto slots = authed_request(store, "GET", {"users", key});
    if (!slots) return Err{std::move(slots).error()};
    // No record yet is not an error. This and the non-object case below both give an empty object,
    // so callers can look up slot names without a check of their own.
    if (slots->status == 404) return Json::object();
    if (auto e = check_status(*slots, "Reading your online modlists")) return Err{std::move(*e)};
    auto body = parse_reply_json(slots->body);
    if (!body) return Err{std::move(body).error()};
    return body->is_object() ? std::move(body).value() : Json::object();
}

Result<std::vector<SlotWithContent>, CloudError> read_player_slots(const CloudStore& store,
                                                                   const PlayerIdentity& player) {
    auto slots = claim_player_slots(store, player);
    if (!slots) return Err{std::move(slots).error()};
    std::vector<SlotWithContent> out;
    // Going by slot_names, not by the keys in the object, fixes the order and ignores other keys.
    // A value that is no slot record is left out.
    for (const auto name : slot_names)
        if (auto slot = slot_info_from_record(*slots, name)) out.push_back(std::move(*slot));
    return out;
}

Result<std::vector<SlotInfo>, CloudError> read_slot_infos(const CloudStore& store,
                                                          const PlayerIdentity& player) {
    auto slots = read_player_slots(store, player);
    if (!slots) return Err{std::move(slots).error()};
    std::vector<SlotInfo> out;
    for (auto& slot : *slots) out.push_back(std::move(slot.info));
    return out;
}

std::optional<std::string> slot_registry_id(const Json& record) {
    auto id = trimmed_json_string_field(record, "registryId");
    if (!id || !is_one_cloud_key(*id)) return std::nullopt;
    return id;
}

Result<PublishResult, CloudError> publish_to_slot(const CloudStore& store,
                                                  const PlayerIdentity& player,
                                                  const PublishRequest& request) {
    // The name becomes part of a database path below, so it is checked before any request.
    if (!is_slot_name(request.slot))
        return Err{CloudError::message(fmt::format("Unknown slot {}.", request.slot))};
    if (!request.content.is_object())
        return Err{CloudError::message("A modlist must be a JSON object.")};
    auto slots = claim_player_slots(store, player);
    if (!slots) return Err{std::move(slots).error()};
    // A value that is no slot record (an object with `content`) holds nothing to keep.
    const auto found = slots->find(request.slot);
    // `current` points into `slots`, which must stay alive and unchanged until the write. `found`
    // is dereferenced only when a slot record was recognised, so a missing key is never read.
    const Json* current = slot_info_from_record(*slots, request.slot) ? &*found : nullptr;
    const auto current_id = current ? slot_registry_id(*current) : std::nullopt;

    std::string registry_id;
    if (request.expected_registry_id) {
        // A record without a usable registry id fails too, since there is nothing to compare with
        // the expected one.
        if (!current_id || *current_id != *request.expected_registry_id)
            return Err{CloudError::message(
                "That online modlist changed meanwhile. Refresh and try again.")};
        registry_id = *current_id;
    } else {
        // Any slot record blocks a new publish, even one without a registry id.
        if (current != nullptr)
            return Err{CloudError::message(fmt::format("Cloud {} is already in use.", request.slot))};
        registry_id = new_uuid_v4();
    }

    const auto now = now_rfc3339();
    const Json empty = Json::object();
    // The empty object stands in for a missing record, so the time lookups fall through to `now`.
    const Json& old = current != nullptr ? *current : empty;
    // Carried over from the old record because `dateAdded` is set anew on each publish and can't
    // keep the first date.
    const auto created_at = time_or(old, "createdAt", "dateAdded", now);
    const Json prepared = prepared_content(request.content, player);
    // The limits are checked on the prepared content, which includes the uploader fields added
    // from the player.
    if (auto breach = content_limit_breach(prepared)) return Err{CloudError::message(*breach)};
    if (auto breach = content_character_breach(prepared)) return Err{CloudError::message(*breach)};
    const auto [revision, stays] = next_revision(current, prepared);
    // Moves together with the revision: a publish that changes just the description keeps the old
    // `updatedAt`, and one that raises the revision takes `now`.
    const auto updated_at = stays ? time_or(old, "updatedAt", "dateAdded", now) : now;

    // The session's user id goes into the owner mark of the registry id.
    auto session = get_id_token(*store.auth, false);
    if (!session) return Err{std::move(session).error()};

    // Shared by the full record and the summary, so both carry the same revision and times and
    // differ only in their content.
    const auto record = [&](const Json& content) {
        return Json{{"content", content}, {"dateAdded", now}, {"revision", revision},
                    {"createdAt", created_at}, {"updatedAt", updated_at}};
    };
    Json slot_record = Json::object();
    slot_record["registryId"] = registry_id;
    const Json registry_record = record(prepared);
    // The slot holds the registry record's fields plus `registryId`, which is how a later read
    // finds the matching records.
    for (const auto& [key, value] : registry_record.items()) slot_record[key] = value;
    Json update = Json::object();
    update[fmt::format("/users/{}/{}", player_key(player), request.slot)] = std::move(slot_record);
    update["/registryOwners/" + registry_id] = session->userId;
    update["/registry/" + registry_id] = registry_record;
    update["/registrySummaries/" + registry_id] = record(summary_object(prepared));
    // The keys are full paths, so the PATCH goes to the root.
    auto reply = authed_request(store, "PATCH", {}, std::nullopt, json::write_compact(update));
    if (!reply) return Err{std::move(reply).error()};
    if (auto e = check_status(*reply, "Publishing the modlist")) return Err{std::move(*e)};
    return PublishResult{registry_id, request.slot, revision};
}

}  // namespace tovrin::cloud
