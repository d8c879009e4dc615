// The records the manager keeps about world saves: the record of one world ("world.json" in the
// world's folder under "World Backups"), its launches with the mods that were switched on, its
// copies, the launch kept while its world is unknown ("pending-launch.json"), and the summary the
// Worlds page shows. Declared once for JSON, the type registry and the page's TypeScript.
//
// Every number is a double (times in Unix milliseconds, sizes in bytes), written with ".0" when
// whole; an absent value is written as null. Plain values; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"

namespace tovrin::worlds {

// Defines plain value types and, below them, the `describe` specialisations that give each its
// JSON names. A WorldRecord is what is stored: its launches hold the mods of each start, and its
// backups the copies. A WorldSummary carries the same launch and backup types together with facts
// about the save file. The types check nothing themselves, so order, limits and valid names are up
// to the code that fills them. A member added here needs a matching field in its description, or
// the JSON does not carry it.
enum class LaunchSource { Worlds, Game };
enum class MatchStatus { Exact, OlderVersions, NewerVersions, MixedVersions };

// Holds its own text and no reference to an installed mod, so an old launch stays readable after
// the mod is gone. Equality compares the strings exactly: "1.0" and "1.0.0" are different versions
// here.
struct LaunchMod {
    std::string mod_id;
    std::string name;
    // No version is not the same as an empty one: the two compare as unequal.
    std::optional<std::string> version;
    bool operator==(const LaunchMod&) const = default;
};

struct WorldBackup {
    // A bare name, relative to the world's folder. It comes from a file on disk, so check it with
    // is_plain_copy_name before joining it to a path.
    std::string file;
    double created_ms = 0;
    double size_bytes = 0;
    // Absent when the save's time could not be read. Do not treat that as 0, which is a real time,
    // the start of 1970.
    std::optional<double> source_modified_ms;
    bool operator==(const WorldBackup&) const = default;
};

// Both versions are plain strings, so unlike LaunchMod::version neither side can be marked as
// absent.
struct VersionDifference {
    std::string mod_id;
    std::string name;
    std::string used;
    std::string listed;
    // With used "1.2.0" and listed "1.3.0" this is true.
    bool older = false;
    bool operator==(const VersionDifference&) const = default;
};

// Holds a copy of the modlist's name, so a later rename does not reach a match already made. The
// defaults agree with each other: Exact with no differences.
struct ModlistMatch {
    std::string modlist_id;
    std::string name;
    MatchStatus status = MatchStatus::Exact;
    std::vector<VersionDifference> differences;
    bool operator==(const ModlistMatch&) const = default;
};

// A snapshot of one start. Its mods and linked modlist are stored by value, so later changes to
// the world's record leave them alone.
struct WorldLaunch {
    double at_ms = 0;
    LaunchSource source = LaunchSource::Game;
    std::optional<std::string> game_version;
    // The link at the time of the launch; WorldRecord::linked_modlist is the world's own and may
    // differ by now.
    std::optional<std::string> linked_modlist;
    std::vector<LaunchMod> mods;
    // Refers to a copy by file name. Nothing in the type ties it to an entry in `backups`, so look
    // the name up and expect that it may not be found.
    std::optional<std::string> backup;
    // Worked out by each listing; never stored.
    std::optional<ModlistMatch> matched;
    // Includes `matched`, so a launch with a match filled in is unequal to the same launch read
    // back from its record.
    bool operator==(const WorldLaunch&) const = default;
};

struct WorldRecord {
    // Not a key to trust from the file: both read_world_record and write_world_record set it from
    // the path they are given.
    std::string save_path;
    std::optional<std::string> linked_modlist;
    // The vector does not enforce the order or the limit, and write_world_record stores the lists
    // as they are. Code that adds an entry puts it at the front and drops the excess, with
    // kKeptLaunches and kKeptCopies as the limits.
    std::vector<WorldLaunch> launches;  // newest first, at most 5
    std::vector<WorldBackup> backups;   // newest first, at most 5
    bool operator==(const WorldRecord&) const = default;
};

// Has no source, linked modlist or backup, because those belong to a launch of a known world.
struct PendingLaunch {
    double at_ms = 0;
    std::optional<std::string> game_version;
    std::vector<LaunchMod> mods;
    bool operator==(const PendingLaunch&) const = default;
};

struct WorldSummary {
    // The result of world_record_id. It depends on the whole path, so a save that is moved or
    // renamed gets another id.
    std::string id;
    std::string name;
    std::string file_name;
    std::string path;
    double size_bytes = 0;
    // Absent when the file's time can't be read; list_world_saves puts such saves last.
    std::optional<double> modified_ms;
    std::optional<std::string> linked_modlist;
    std::vector<WorldLaunch> launches;
    std::vector<WorldBackup> backups;
    double backups_bytes = 0;
    bool has_before_restore = false;
    bool operator==(const WorldSummary&) const = default;
};

}  // namespace tovrin::worlds

namespace tovrin {

// The strings are the stored form of the values, while the C++ names can change freely. A renamed
// string would no longer match the one in existing records.
template <>
inline constexpr auto describe<worlds::LaunchSource> = desc::enumeration(
    "LaunchSource", desc::doc("How a launch reached a world."),
    desc::value(worlds::LaunchSource::Worlds, "worlds",
                desc::doc("Started from the Worlds page, straight into this world.")),
    desc::value(worlds::LaunchSource::Game, "game",
                desc::doc("Started with the header button; the world was opened in the game.")));

template <>
inline constexpr auto describe<worlds::MatchStatus> = desc::enumeration(
    "MatchStatus", desc::doc("How a launch's mods compare with a saved modlist."),
    desc::value(worlds::MatchStatus::Exact, "exact"),
    desc::value(worlds::MatchStatus::OlderVersions, "olderVersions"),
    desc::value(worlds::MatchStatus::NewerVersions, "newerVersions"),
    desc::value(worlds::MatchStatus::MixedVersions, "mixedVersions"));

template <>
inline constexpr auto describe<worlds::LaunchMod> = desc::record(
    "LaunchMod", desc::doc("A mod as it was switched on for a launch."),
    desc::field("modId", &worlds::LaunchMod::mod_id), desc::field("name", &worlds::LaunchMod::name),
    desc::field("version", &worlds::LaunchMod::version));

template <>
inline constexpr auto describe<worlds::WorldBackup> = desc::record(
    "WorldBackup", desc::doc("A copy of a world file taken before a launch."),
    desc::field("file", &worlds::WorldBackup::file,
                desc::doc("File name inside the world's folder.")),
    desc::field("createdMs", &worlds::WorldBackup::created_ms),
    desc::field("sizeBytes", &worlds::WorldBackup::size_bytes),
    desc::field("sourceModifiedMs", &worlds::WorldBackup::source_modified_ms,
                desc::doc("The world file's last-modified time when it was copied.")));

// `used` and `listed` have the same type, so swapping their member pointers would still compile
// and silently reverse the meaning of `older`.
template <>
inline constexpr auto describe<worlds::VersionDifference> = desc::record(
    "VersionDifference", desc::doc("A mod whose version differs from the modlist's."),
    desc::field("modId", &worlds::VersionDifference::mod_id),
    desc::field("name", &worlds::VersionDifference::name),
    desc::field("used", &worlds::VersionDifference::used,
                desc::doc("Version the world was played with.")),
    desc::field("listed", &worlds::VersionDifference::listed,
                desc::doc("Version in the modlist.")),
    desc::field("older", &worlds::VersionDifference::older,
                desc::doc("`used` is older than `listed`.")));

template <>
inline constexpr auto describe<worlds::ModlistMatch> = desc::record(
    "ModlistMatch", desc::doc("The saved modlist a launch's mods correspond to."),
    desc::field("modlistId", &worlds::ModlistMatch::modlist_id),
    desc::field("name", &worlds::ModlistMatch::name),
    desc::field("status", &worlds::ModlistMatch::status),
    desc::field("differences", &worlds::ModlistMatch::differences));

// `matched` is described because listings send it to the page. It stays out of stored records
// because write_world_record clears it first, not because of anything here.
template <>
inline constexpr auto describe<worlds::WorldLaunch> = desc::record(
    "WorldLaunch", desc::doc("One launch of a world."),
    desc::field("atMs", &worlds::WorldLaunch::at_ms),
    desc::field("source", &worlds::WorldLaunch::source),
    desc::field("gameVersion", &worlds::WorldLaunch::game_version),
    desc::field("linkedModlist", &worlds::WorldLaunch::linked_modlist, desc::optional_key,
                desc::doc("The modlist linked to the world when it was launched.")),
    desc::field("mods", &worlds::WorldLaunch::mods),
    desc::field("backup", &worlds::WorldLaunch::backup, desc::optional_key,
                desc::doc("File name of the copy taken before this launch.")),
    desc::field("matched", &worlds::WorldLaunch::matched, desc::optional_key,
                desc::doc("Worked out when the worlds are listed; never stored.")));

// parse_world_record reads "world.json" through this description. A file that no longer fits it
// counts as unreadable: the world then shows an empty record, and the old bytes are set aside at
// the next write.
template <>
inline constexpr auto describe<worlds::WorldRecord> = desc::record(
    "WorldRecord", desc::doc("The manager's record of one world save."),
    desc::field("savePath", &worlds::WorldRecord::save_path, desc::optional_key),
    desc::field("linkedModlist", &worlds::WorldRecord::linked_modlist),
    desc::field("launches", &worlds::WorldRecord::launches, desc::optional_key),
    desc::field("backups", &worlds::WorldRecord::backups, desc::optional_key));

template <>
inline constexpr auto describe<worlds::PendingLaunch> = desc::record(
    "PendingLaunch", desc::doc("The last launch started without a world."),
    desc::field("atMs", &worlds::PendingLaunch::at_ms),
    desc::field("gameVersion", &worlds::PendingLaunch::game_version),
    desc::field("mods", &worlds::PendingLaunch::mods));

// The keys here are the names the page reads, so renaming one must be done on both sides.
template <>
inline constexpr auto describe<worlds::WorldSummary> = desc::record(
    "WorldSummary", desc::doc("A save file with what the manager knows about it."),
    desc::field("id", &worlds::WorldSummary::id,
                desc::doc("Folder name under `World Backups`; also the id the UI passes back.")),
    desc::field("name", &worlds::WorldSummary::name),
    desc::field("fileName", &worlds::WorldSummary::file_name),
    desc::field("path", &worlds::WorldSummary::path),
    desc::field("sizeBytes", &worlds::WorldSummary::size_bytes),
    desc::field("modifiedMs", &worlds::WorldSummary::modified_ms),
    desc::field("linkedModlist", &worlds::WorldSummary::linked_modlist),
    desc::field("launches", &worlds::WorldSummary::launches,
                desc::doc("Newest first, at most 5.")),
    desc::field("backups", &worlds::WorldSummary::backups, desc::doc("Newest first, at most 5.")),
    desc::field("backupsBytes", &worlds::WorldSummary::backups_bytes,
                desc::doc("Size of all copies of this world.")),
    desc::field("hasBeforeRestore", &worlds::WorldSummary::has_before_restore,
                desc::doc("A copy from before the last restore exists.")));

}  // namespace tovrin
