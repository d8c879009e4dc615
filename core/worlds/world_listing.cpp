// Building the world summaries of the Worlds page.

#include "core/worlds/world_listing.h"

#include "core/core_error.h"
#include "core/describe/json.h"
#include "core/json/json.h"
#include "core/log/core_log.h"
#include "core/worlds/launch_memory.h"
#include "core/worlds/world_records.h"
#include "core/worlds/world_saves.h"

namespace tovrin::worlds {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLogTarget = "tovrin_core::worlds";

// Follows symbolic links, and any error counts as no file.
bool is_file_at(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::status(path, error));
}

std::uint64_t size_or_zero(const fs::path& path) {
    std::error_code error;
    const std::uint64_t size = fs::file_size(path, error);
    // On failure file_size returns the largest possible value, which would swamp the sum it is
    // added to.
    return error ? 0 : size;
}

// Joins what the disk and the record say about one save. Problems with single files leave fields
// at their defaults or copies out, so one damaged world does not stop the listing.
WorldSummary summarize(const fs::path& records_dir, const fs::path& save,
                       const MatchSource& source) {
    WorldSummary summary;
    std::error_code error;
    const std::uint64_t size = fs::file_size(save, error);
    if (!error) {
        summary.size_bytes = static_cast<double>(size);
        summary.modified_ms = file_modified_ms(save);
    }
    WorldRecord record = read_world_record(records_dir, save);
    summary.id = world_record_id(save);
    const fs::path folder = records_dir / summary.id;
    for (WorldBackup& copy : record.backups) {
        // Copies whose file is gone are left out of the summary only; the record itself is not
        // changed here.
        if (!is_plain_copy_name(copy.file) || !is_file_at(folder / copy.file)) continue;
        // Adds the recorded size, not the one on disk, and reads it before the entry is moved away
        // on the next line.
        summary.backups_bytes += copy.size_bytes;
        summary.backups.push_back(std::move(copy));
    }
    const fs::path before = folder / kBeforeRestoreFileName;
    // This file has no record entry, so its size comes from the disk; a missing one adds 0.
    summary.backups_bytes += static_cast<double>(size_or_zero(before));
    summary.has_before_restore = is_file_at(before);
    summary.name = save.has_filename() ? path_text(save.stem()) : std::string{};
    summary.file_name = path_text(save.filename());
    summary.path = path_text(save);
    summary.linked_modlist = record.linked_modlist;
    summary.launches = std::move(record.launches);
    // Matched anew for each listing, so a change to the saved modlists shows the next time. It
    // needs the world's link, set just above.
    for (WorldLaunch& launch : summary.launches)
        launch.matched = match_launch(launch, summary.linked_modlist, source);
    return summary;
}

}  // namespace

// Gives the pending launch to the saves changed after it. The pending file stays, so a save played
// later can still receive the launch from a later listing.
void attribute_pending_launch(const fs::path& records_dir, const std::vector<fs::path>& saves) {
    const std::optional<PendingLaunch> pending = read_pending_launch(records_dir);
    if (!pending) return;
    for (const fs::path& save : saves) {
        const std::optional<double> modified = file_modified_ms(save);
        // With a launch at 1000 a save modified at 1000 is passed over and one at 1001 goes on; an
        // unknown time counts as not played.
        if (!modified || *modified <= pending->at_ms) continue;
        auto changed = change_world_record(records_dir, save, [&](WorldRecord& record) {
            // Keeps repeated listings from adding the launch twice: once recorded at 1000, it
            // meets 1000 >= 1000 and the record is left alone. A newer launch already in the
            // record also blocks it.
            for (const WorldLaunch& launch : record.launches)
                if (launch.at_ms >= pending->at_ms) return false;
            // Takes the modlist linked to the world at this moment, as the pending launch brings
            // none of its own here.
            WorldLaunch launch{pending->at_ms,         LaunchSource::Game, pending->game_version,
                               record.linked_modlist, pending->mods,      std::nullopt,
                               std::nullopt};
            insert_world_launch(record, std::move(launch));
            return true;
        });
        // A failed record is logged and the loop goes on, so the other saves still get the launch.
        if (!changed) {
            core_log::line(core_log::Level::Warn, kLogTarget, "Could not record a launch for {}: {}",
                           path_text(save), changed.error().text());
        }
    }
}

std::vector<WorldSummary> list_world_summaries(const fs::path& records_dir,
                                               const std::vector<fs::path>& saves,
                                               const MatchSource& source) {
    // Must run before the records are read below, or a launch attributed now would be missing from
    // this listing.
    attribute_pending_launch(records_dir, saves);
    std::vector<WorldSummary> summaries;
    summaries.reserve(saves.size());
    for (const fs::path& save : saves) summaries.push_back(summarize(records_dir, save, source));
    return summaries;
}

std::string write_world_summaries(const std::vector<WorldSummary>& summaries) {
    return json::write_compact(to_json(summaries));
}

}  // namespace tovrin::worlds
