#include "core/cloud/migrate/migrate.h"

#include <fmt/format.h>

#include "core/cloud/publish/player_slots.h"
#include "core/cloud/store/cloud_store.h"
#include "core/modlists/format/online_records.h"

namespace tovrin::cloud {

namespace {

using json::Json;
namespace fs = std::filesystem;

struct OldSlot {
    std::string slot;
    Json content;
};

void remove_quietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// A kept identity may come from a version that wrote it readable by others.
void keep_private(const fs::path& path) {
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                    ignored);
}

bool rename_quietly(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return !error;
}

// The old slots when the previous project's /owners/{playerKey} names this installation.
Result<std::vector<OldSlot>, CloudError> read_old_slots(const CloudStore& store,
                                                        const PlayerIdentity& player) {
    const auto key = player_key(player);
    auto owner = authed_request(store, "GET", {"owners", key});
    if (!owner) return Err{std::move(owner).error()};
    // Only a reply that says who owns the key (or that nobody does) means there is nothing to
    // move; any other reply leaves it unknown, so the move stops before a file changes.
    if (owner->status == 404) return std::vector<OldSlot>{};
    if (owner->status < 200 || owner->status > 299) {
        if (auto e = check_status(*owner, "Reading your old online modlists")) return Err{std::move(*e)};
    }
    auto body = parse_reply_json(owner->body);
    if (!body) return Err{std::move(body).error()};
    if (!body->is_string() || body->get<std::string>() != owner->uid) return std::vector<OldSlot>{};

    auto users = authed_request(store, "GET", {"users", key});
    if (!users) return Err{std::move(users).error()};
    if (users->status == 404) return std::vector<OldSlot>{};
    if (auto e = check_status(*users, "Reading your old online modlists")) return Err{std::move(*e)};
    auto slots = parse_reply_json(users->body);
    if (!slots) return Err{std::move(slots).error()};
    std::vector<OldSlot> out;
    const std::vector<std::string> names(slot_names.begin(), slot_names.end());
    for (auto& [slot, content] : modlists::slot_contents_for_migration(names, *slots))
        out.push_back(OldSlot{std::move(slot), std::move(content)});
    return out;
}

std::string moved_name(const OldSlot& slot) {
    const auto name = slot.content.find("name");
    if (name != slot.content.end() && name->is_string()) return name->get<std::string>();
    return slot.slot;
}

}  // namespace

fs::path legacy_identity_path(const fs::path& folder) {
    const auto is_free = [](const fs::path& path) {
        std::error_code error;
        (void)fs::symlink_status(path, error);
        return static_cast<bool>(error);
    };
    auto path = folder / "firebase-auth.legacy.json";
    for (int n = 2; !is_free(path); ++n) path = folder / fmt::format("firebase-auth.legacy.{}.json", n);
    return path;
}

Result<MigrationReport, CloudError> move_identity(const MigrationSetup& setup,
                                                  const PlayerIdentity& player) {
    const auto identity_path = setup.manager_folder / identity_file_name;
    if (!read_identity_file(identity_path))
        return Err{CloudError::message("There's no cloud identity to move.")};

    // Steps before the first file change: read what there is to move.
    auto old_auth = new_auth_client(setup.manager_folder, std::nullopt, setup.previous,
                                    {std::string(legacy_session_cache_name), setup.log});
    if (!old_auth) return Err{std::move(old_auth).error()};
    auto old_store = new_cloud_store(*old_auth, setup.previous, setup.cache_folder);
    if (!old_store) return Err{std::move(old_store).error()};
    auto old_slots = read_old_slots(*old_store, player);
    if (!old_slots) return Err{std::move(old_slots).error()};

    const auto kept = legacy_identity_path(setup.manager_folder);
    if (std::error_code error; fs::rename(identity_path, kept, error), error)
        return Err{CloudError::write_failed(identity_path, error.message())};
    keep_private(kept);
    std::optional<fs::path> kept_backup;
    if (setup.backup_path && fs::exists(*setup.backup_path)) {
        const auto target = legacy_identity_path(setup.backup_path->parent_path());
        if (rename_quietly(*setup.backup_path, target)) {
            kept_backup = target;
            keep_private(target);
        } else {
            // The sign-up must not find the old identity in the backup and bring it back as the
            // new one: without the backup moved aside the move can't go on.
            rename_quietly(kept, identity_path);
            return Err{CloudError::write_failed(*setup.backup_path,
                                                "the backup copy couldn't be moved aside")};
        }
    }
    const auto session_cache = setup.manager_folder / session_cache_file_name;
    remove_quietly(session_cache);

    bool claimed = false;  // a republish ran: the current project's player key is the new account's
    const auto roll_back = [&](CloudError error) -> Result<MigrationReport, CloudError> {
        if (!claimed) {
            remove_quietly(identity_path);
            rename_quietly(kept, identity_path);
            // Whatever is at the backup path now is the new account's copy (the old one was moved
            // aside or there was none): left there, it would one day restore the wrong account.
            if (setup.backup_path) remove_quietly(*setup.backup_path);
            if (kept_backup) rename_quietly(*kept_backup, *setup.backup_path);
        }
        remove_quietly(session_cache);
        return Err{std::move(error)};
    };

    auto auth = new_auth_client(setup.manager_folder, setup.backup_path, setup.current,
                                {std::string(session_cache_file_name), setup.log});
    if (!auth) return roll_back(std::move(auth).error());
    if (auto session = get_id_token(**auth, false); !session) return roll_back(std::move(session).error());
    auto store = new_cloud_store(*auth, setup.current, setup.cache_folder);
    if (!store) return roll_back(std::move(store).error());

    // Claimed first on its own, so that the point after which the new account owns the player key
    // is known even when the publish that would have claimed it fails later.
    if (!old_slots->empty()) {
        auto slots = claim_player_slots(*store, player);
        if (!slots) return roll_back(std::move(slots).error());
        claimed = true;
    }
    MigrationReport report;
    for (const auto& slot : *old_slots) {
        auto published = publish_to_slot(*store, player, PublishRequest{slot.slot, std::nullopt, slot.content});
        if (!published) return roll_back(std::move(published).error());
        report.moved.push_back(moved_name(slot));
    }
    remove_quietly(setup.manager_folder / legacy_session_cache_name);
    report.legacyFile = kept.string();
    return report;
}

}  // namespace tovrin::cloud
