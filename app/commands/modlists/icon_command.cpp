/*
 * Changes the icon and icon colour in the file of a stored list or group. Followed lists and
 * missing files are refused first; then both values are cleaned and the file is rewritten
 * according to its kind. The complete new text is made before the write starts, so a read or parse
 * error leaves the file as it was. The summary returned is made after the write.
 */
#include <utility>

#include "app/bridge/command_declaration.h"
#include "app/commands/modlists/modlist_commands.h"
#include "app/commands/modlists/modlist_summaries.h"
#include "app/state/environment_cache.h"
#include "core/fsutil.h"
#include "core/json/json.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/groups/group_file.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/list_summaries.h"
#include "core/text/ascii.h"

namespace tovrin::app {

namespace {

namespace fs = std::filesystem;

// Holds the values after cleaning. An empty one clears what the file had and doesn't mean "leave
// unchanged".
struct CardIcon {
    std::optional<std::string> icon;
    std::optional<std::string> color;
};

// Turns a core error into display text, so that the group and list writers share one status type
// and set_modlist_icon can choose between them in a single expression.
StatusOf<std::string> as_text(Status status) {
    if (!status) return Err{display_core_error(status.error())};
    return ok_status;
}

StatusOf<std::string> set_group_icon(const fs::path& path, const CardIcon& card) {
    auto group = modlists::read_group_file(path);
    if (!group) return Err{display_core_error(group.error())};
    group->icon = card.icon;
    group->iconColor = card.color;
    return as_text(modlists::write_text_atomically(path, modlists::write_group_file(*group)));
}

// A list file that is a JSON object keeps every other member where it is; the two icon members
// go to its end (spellings in other case are dropped).
Result<std::string, std::string> list_text_with_icon(std::string text, const CardIcon& card) {
    // Drops a UTF-8 byte order mark, which is three bytes long and no part of the JSON. It isn't
    // put back when the text is rewritten.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    // Editing the object itself avoids a pass through Modlist, so members that type doesn't know
    // stay in the file.
    if (auto object = json::parse_json(text); object && object->is_object()) {
        json::Json members = json::Json::object();
        for (auto& [key, value] : object->items()) {
            // With "Icon" and "iconcolor" in the file both are skipped, so no old spelling is left
            // beside the new value.
            if (!equals_ignoring_ascii_case(key, "icon") &&
                !equals_ignoring_ascii_case(key, "iconColor"))
                members[key] = std::move(value);
        }
        // An empty value leaves the member out instead of writing null; since the old one was
        // skipped above, that clears it.
        if (card.icon) members["icon"] = *card.icon;
        if (card.color) members["iconColor"] = *card.color;
        return json::write_pretty(members);
    }
    // Text that isn't a JSON object is read by the modlist parser and comes back as JSON, so the
    // file's format changes here.
    auto list = modlists::parse_modlist_text(text);
    if (!list) return Err{std::move(list).error()};
    list->icon = card.icon;
    list->iconColor = card.color;
    return modlists::write_modlist_json(*list);
}

StatusOf<std::string> set_list_icon(const fs::path& path, const CardIcon& card) {
    auto text = read_text_file(path);
    if (!text) return Err{display_core_error(text.error())};
    auto changed = list_text_with_icon(std::move(text).value(), card);
    if (!changed) return Err{std::move(changed).error()};
    return as_text(modlists::write_text_atomically(path, *changed));
}

}  // namespace

Result<modlists::ModlistSummary, AppError> set_modlist_icon(std::shared_ptr<AppState> state,
                                                            std::string id,
                                                            std::optional<std::string> icon,
                                                            std::optional<std::string> color) {
    const auto manager = manager_folder_path(*state);
    auto summary = modlists::stored_list_summary(manager, id);
    if (!summary) return Err{AppError(summary.error())};
    // Only the summary tells whether the list is followed, which is why it is read before the path
    // is resolved.
    if (summary->subscription)
        return Err{AppError("Stop following this modlist to change its icon.")};
    auto resolved = modlists::resolve_list_id(manager, id);
    if (!resolved) return Err{AppError(resolved.error())};
    std::error_code error;
    // With the error_code overload a failed check gives false instead of throwing, so a path that
    // can't be examined is also reported as missing.
    if (!fs::is_regular_file(resolved->path, error))
        return Err{AppError(io_error_at(resolved->path, "That modlist no longer exists."))};
    const CardIcon card{modlists::clean_icon_name(icon), modlists::clean_icon_name(color)};
    // Everything that isn't a group, backups included, takes the list route.
    const auto written = resolved->kind == modlists::ModlistKind::Group
                             ? set_group_icon(resolved->path, card)
                             : set_list_icon(resolved->path, card);
    if (!written) return Err{AppError(written.error())};
    // The summary read at the start predates the write and would still show the old icon.
    auto updated = completed_summary(*state, manager, id);
    if (!updated) return Err{AppError(updated.error())};
    return std::move(updated).value();
}

Command set_modlist_icon_command() {
    return command("set_modlist_icon",
                   " Sets (or clears with `null`) the card icon of a modlist, backup or group.",
                   Runs::task, log::Level::Info, state_param, arg<std::string>("id"),
                   arg<std::optional<std::string>>("icon"),
                   arg<std::optional<std::string>>("color"), &set_modlist_icon);
}

}  // namespace tovrin::app
