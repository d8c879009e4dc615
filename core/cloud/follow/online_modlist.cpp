/*
 * Fetches one modlist from the registry and stores modlists as files in the manager folder. A
 * fetched record must pass the id, status, JSON, record and size checks in that order before its
 * content is parsed, and the result is stripped of links and inactive entries that belong to the
 * author's copy. Saving either replaces the file of a known id or searches for a free name. Each
 * failure ends the work at once with a text for the player.
 */
#include "core/cloud/follow/online_modlist.h"

#include <fmt/format.h>

#include "core/cloud/records/content_limits.h"
#include "core/cloud/store/cloud_keys.h"
#include "core/fsutil.h"
#include "core/json/json.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/format/online_records.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/list_ids.h"
#include "core/text/utf8.h"

namespace tovrin::cloud {

namespace fs = std::filesystem;

namespace {

// "Could not write {path}: {system error}", whatever the core error's own wording.
std::string write_failure(const fs::path& path, const CoreError& error) {
    if (const auto* io = std::get_if<CoreError::Io>(&error.detail))
        return fmt::format("Could not write {}: {}", path_text(path), io->source.text);
    // Other kinds of error carry no system text to quote, so their own wording stands.
    return error.text();
}

// The name the n-th free file is sought under: `name`, then "name (2)", "name (3)", …; a long
// name is cut first (at a character boundary) so that the number always stays in the file's name.
std::string numbered_file_name(std::string_view name, int n) {
    // The number's bytes come off the limit before the name is cut: " (2)" leaves the name 4 bytes
    // less and " (10)" 5 less. The first try has no number and gets the full limit.
    const std::string number = n == 1 ? std::string() : fmt::format(" ({})", n);
    return fmt::format(
        "{}{}", take_bytes_at_char_boundary(name, modlists::kMostListFileNameBytes - number.size()),
        number);
}

}  // namespace

Result<OnlineCopy, std::string> read_online_modlist(const CloudStore& store,
                                                    std::string_view registry_id) {
    if (!is_one_cloud_key(registry_id)) return Err{std::string(online_modlist_gone)};
    auto reply = conditional_get(store, {"registry", std::string(registry_id)}, std::nullopt);
    if (!reply) return Err{cloud_error_message(reply.error())};
    // Tested before check_status so that a missing list gets its own text instead of the general
    // one for a refused request.
    if (reply->status == 404) return Err{std::string(online_modlist_gone)};
    if (auto refused = check_status(*reply, "Reading the online modlist"))
        return Err{cloud_error_message(*refused)};
    auto value = parse_reply_json(reply->body);
    if (!value) return Err{cloud_error_message(value.error())};
    auto entry = modlists::modlist_from_online_record(registry_id, *value, true);
    if (!entry) return Err{std::string(online_modlist_gone)};
    const auto& content = (*value)["content"];
    // The bounds are tested on the raw content, so an oversized list is turned away before it is
    // written out and parsed again.
    if (auto breach = content_limit_breach(content))
        return Err{fmt::format("{} {}", online_modlist_damaged, *breach)};
    auto list = modlists::parse_modlist_text(json::write_compact(content));
    if (!list) return Err{std::move(list).error()};
    // The link to the author's own publication is theirs: kept, it would make this copy claim
    // a slot of the player who saved it.
    list->published.reset();
    list->onlineSubscription.reset();
    modlists::drop_inactive_entries(*list);
    return OnlineCopy{std::move(*entry), std::move(list).value(),
                      json::trimmed_json_string_field(content, "uploaderId")};
}

// Once the link names an author, a copy without an uploader id doesn't match either: a link with
// "a" accepts only "a", while a link with none accepts "a", "b" or a missing id.
bool is_followed_list(const OnlineCopy& copy, const modlists::OnlineSubscription& link) {
    return !link.uploaderId || copy.uploader_id == link.uploaderId;
}

Result<std::string, std::string> save_cloud_modlist(const fs::path& manager_folder,
                                                    std::string_view name,
                                                    const modlists::Modlist& list,
                                                    const std::optional<std::string>& existing_id) {
    using modlists::ModlistKind;
    if (existing_id) {
        auto resolved = modlists::resolve_list_id(manager_folder, *existing_id);
        if (!resolved) return Err{resolved.error().text()};
        // The id alone decides the kind, and this test comes before the write, so the file of a
        // list of another kind is left as it was.
        if (resolved->kind != ModlistKind::Modlist)
            return Err{std::string("Only modlists can follow an online modlist.")};
        if (auto written = modlists::write_text_atomically(resolved->path,
                                                           modlists::write_modlist_json(list));
            !written)
            return Err{write_failure(resolved->path, written.error())};
        return *existing_id;
    }
    // Each round builds the id and path the candidate name would be stored under and stops at the
    // first path where nothing exists. With "Base" and "Base (2)" taken, the third round saves
    // "Base (3)". A failure to resolve or save returns at once and doesn't move on to the next
    // number.
    for (int n = 1;; ++n) {
        const std::string candidate = numbered_file_name(name, n);
        const auto id = modlists::stored_list_id(ModlistKind::Modlist, candidate);
        auto resolved = modlists::resolve_list_id(manager_folder, id);
        if (!resolved) return Err{resolved.error().text()};
        if (!something_exists_at(resolved->path)) {
            auto saved =
                modlists::save_list_file(manager_folder, ModlistKind::Modlist, candidate, list, false);
            if (!saved) return Err{saved.error().text()};
            return std::move(saved).value();
        }
    }
}

}  // namespace tovrin::cloud
