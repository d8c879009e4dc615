// Adding launches to world records and keeping the pending launch.

#include "core/worlds/launch_memory.h"

#include <algorithm>

#include "core/describe/json.h"
#include "core/fsutil.h"
#include "core/json/json.h"
#include "core/worlds/world_records.h"

namespace tovrin::worlds {

namespace fs = std::filesystem;

void insert_world_launch(WorldRecord& record, WorldLaunch launch) {
    // Inserted at the front before the stable sort, so a launch with the same time as a recorded
    // one stays ahead of it.
    record.launches.insert(record.launches.begin(), std::move(launch));
    std::stable_sort(record.launches.begin(), record.launches.end(),
                     [](const WorldLaunch& a, const WorldLaunch& b) { return a.at_ms > b.at_ms; });
    // Cutting after the sort drops the oldest, which may be the launch just added if all the kept
    // ones are newer.
    if (record.launches.size() > kKeptLaunches) record.launches.resize(kKeptLaunches);
}

Status add_world_launch(const fs::path& records_dir, const fs::path& save,
                        const WorldLaunch& launch) {
    return change_world_record(records_dir, save, [&](WorldRecord& record) {
        insert_world_launch(record, launch);
        return true;
    });
}

Status write_pending_launch(const fs::path& records_dir, const PendingLaunch& launch) {
    std::error_code error;
    // An existing folder is no error here, so each write can make this call; the file write below
    // needs the folder in place.
    fs::create_directories(records_dir, error);
    if (error) return Err{path_io_error(records_dir, error)};
    return write_file_synced(records_dir / kPendingLaunchFileName,
                             json::write_pretty(to_json(launch)));
}

std::optional<PendingLaunch> read_pending_launch(const fs::path& records_dir) {
    auto bytes = read_file_bytes(records_dir / kPendingLaunchFileName);
    if (!bytes) return std::nullopt;
    // A key given twice makes the file invalid instead of letting one of the values win, and an
    // invalid file counts as no pending launch.
    auto parsed = json::parse_json(*bytes, json::DuplicateKeys::Reject);
    if (!parsed) return std::nullopt;
    auto launch = from_json<PendingLaunch>(*parsed);
    if (!launch) return std::nullopt;
    return std::move(launch).value();
}

Status retire_pending_launch(const fs::path& records_dir) {
    const fs::path file = records_dir / kPendingLaunchFileName;
    std::error_code error;
    // remove reports a missing file through its return value and leaves `error` clear, so only a
    // real failure reaches the next line.
    fs::remove(file, error);
    if (error) return Err{path_io_error(file, error)};
    return ok_status;
}

}  // namespace tovrin::worlds
