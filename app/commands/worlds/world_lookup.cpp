// Finding worlds and listing them for the Worlds page.

#include "app/commands/mods/mods_cache_refresh.h"
#include "app/commands/worlds/world_commands.h"
#include "app/logging/log.h"
#include "app/state/environment_cache.h"
#include "core/version.h"
#include "core/worlds/launch_memory.h"
#include "core/worlds/world_listing.h"
#include "core/worlds/world_records.h"
#include "core/worlds/world_saves.h"

namespace tovrin::app {

namespace fs = std::filesystem;

fs::path world_backups_folder(AppState& state) {
    return worlds::world_backups_folder(manager_folder_path(state));
}

Result<std::vector<fs::path>, AppError> list_saves(AppState& state) {
    auto folder = data_folder(state);
    if (!folder) return Err{AppError(std::move(folder).error())};
    return worlds::list_world_saves(folder->data_dir);
}

// Ids are worked out afresh from the saves on disk and compared one by one, so an id the page
// still shows for a save that has since gone ends in world_gone_text. A failure to list the saves
// is passed on unchanged.
Result<fs::path, AppError> find_world(AppState& state, const std::string& id) {
    auto saves = list_saves(state);
    if (!saves) return Err{std::move(saves).error()};
    for (const fs::path& save : *saves)
        if (worlds::world_record_id(save) == id) return save;
    return Err{AppError(std::string(world_gone_text))};
}

worlds::MatchSource world_match_source(AppState&) { return {}; }

Result<std::vector<worlds::WorldSummary>, AppError> list_world_summaries(AppState& state) {
    auto saves = list_saves(state);
    if (!saves) return Err{std::move(saves).error()};
    return worlds::list_world_summaries(world_backups_folder(state), *saves,
                                        world_match_source(state));
}

void remember_launch(AppState& state, const std::optional<fs::path>& world,
                     const std::vector<worlds::LaunchMod>& mods,
                     const std::optional<worlds::WorldBackup>& copy) {
    const double at = worlds::now_unix_ms();
    const std::optional<std::string> version = current_environment(state).game_version;
    const fs::path records = world_backups_folder(state);
    Status remembered = ok_status;
    if (world) {
        // The record's linked_modlist is read inside the callback, so the launch stores the link
        // as it stands when the record is changed. The name of the copy is stored only when one
        // was made.
        remembered = worlds::change_world_record(records, *world, [&](worlds::WorldRecord& record) {
            worlds::insert_world_launch(
                record, {at, worlds::LaunchSource::Worlds, version, record.linked_modlist, mods,
                         copy ? std::optional<std::string>(copy->file) : std::nullopt,
                         std::nullopt});
            return true;
        });
    } else {
        remembered = worlds::write_pending_launch(records, {at, version, mods});
    }
    // The function returns nothing, so a record that cannot be written costs only this warning and
    // the caller carries on.
    if (!remembered)
        log::warn(world_commands_target, "Could not remember the launch for the Worlds page: {}",
                  remembered.error().text());
}

Result<Ok, AppError> check_list_id_form(const std::string& id) {
    const auto refuse = [&] {
        return Result<Ok, AppError>(
            Err{AppError(io_error_at(fs::path(id), "Not a modlist in the manager folder."))});
    };
    // The parts are views into `id`, so nothing is copied. "Modlists/Old/a.json" gives "Modlists",
    // "Old" and "a.json"; an id without a slash gives one part and is refused below.
    std::vector<std::string_view> parts;
    std::string_view rest = id;
    while (true) {
        const std::size_t slash = rest.find('/');
        // For the last part `slash` is npos, and substr then takes all that remains. A trailing or
        // doubled slash yields an empty part, which the check below refuses.
        parts.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    if (parts.size() < 2 || parts.size() > 3) return refuse();
    // The split knows only "/", so a backslash or a colon is refused here; otherwise a part could
    // still hold a Windows separator or a drive.
    for (std::string_view part : parts)
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of("\\:") != std::string_view::npos)
            return refuse();
    const std::string_view last = parts.back();
    const std::size_t dot = last.rfind('.');
    // Only the text after the last dot counts and case matters: "a.b.json" gives "json", while
    // "a.JSON" matches none of the forms.
    const std::string_view extension = dot == std::string_view::npos ? "" : last.substr(dot + 1);
    const bool backup = parts[0] == "Backups" && parts.size() == 2 && extension == "json";
    const bool group = parts[0] == "Modlists" && parts.size() == 2 && extension == "tovringroup";
    // Unlike the two forms above, a list may sit one folder deeper, so "Modlists/Old/a.json"
    // passes while "Backups/Old/a.json" does not.
    const bool modlist = parts[0] == "Modlists" && extension == "json";
    if (!backup && !group && !modlist) return refuse();
    return Ok{};
}

}  // namespace tovrin::app
