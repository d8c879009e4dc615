// The backups folder's place relative to the data folder.

#include "core/backups/backup_location.h"

namespace tovrin::backups {

namespace fs = std::filesystem;

namespace {

// Makes two paths comparable part by part: absolute, links resolved as far as the path exists, the
// rest tidied as text. The backups folder therefore need not exist yet. If a step fails, the path
// is only normalised as text.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) return path.lexically_normal();
    fs::path canonical = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
}

Status refuse(const fs::path& backups_dir, const char* text) {
    return Err{io_error_at(backups_dir, text, IoKind::InvalidInput)};
}

Status check(const fs::path& data_dir, const fs::path& backups_dir, bool restoring) {
    // Only DeeperInside depends on `restoring`: such a folder may receive backups but can't be
    // restored from. Outside and DirectlyInside pass both ways.
    switch (locate_backups_folder(data_dir, backups_dir).place) {
        case BackupsPlace::IsDataFolder:
            return refuse(backups_dir,
                          "The backups location is the data folder itself. Choose a folder "
                          "outside the data folder.");
        case BackupsPlace::HoldsDataFolder:
            return refuse(backups_dir,
                          "The backups location holds the data folder. Choose a folder outside "
                          "the data folder.");
        case BackupsPlace::DeeperInside:
            if (restoring)
                return refuse(backups_dir,
                              "The backups are kept inside a folder of the data folder, which a "
                              "restore replaces. Move them directly into the data folder or "
                              "outside it, choose that location, then restore.");
            return ok_status;
        default:
            return ok_status;
    }
}

}  // namespace

// Compares whole path parts, not characters, so "/data2" does not lie within "/data". Equal paths
// do count as within each other.
bool lies_within(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        // "/a/b/" ends in an empty part, which would match nothing in "/a/b/c".
        if (o->empty() && std::next(o) == outer.end()) break;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

BackupsLocation locate_backups_folder(const fs::path& data_dir, const fs::path& backups_dir) {
    BackupsLocation location{BackupsPlace::Outside, resolved(data_dir), resolved(backups_dir)};
    // Equality must be tested first, since lies_within is also true for equal paths and would
    // report HoldsDataFolder. If no test matches, the place stays Outside.
    if (location.backups == location.data) {
        location.place = BackupsPlace::IsDataFolder;
    } else if (lies_within(location.data, location.backups)) {
        location.place = BackupsPlace::HoldsDataFolder;
    } else if (lies_within(location.backups, location.data)) {
        const fs::path relative = location.backups.lexically_relative(location.data);
        // Counts the parts below the data folder: for "/d" and "/d/b" the relative path is "b",
        // one part; for "/d/x/b" it is "x/b", two parts, so deeper.
        location.place = std::distance(relative.begin(), relative.end()) == 1
                             ? BackupsPlace::DirectlyInside
                             : BackupsPlace::DeeperInside;
    }
    return location;
}

Status check_backups_location(const fs::path& data_dir, const fs::path& backups_dir) {
    return check(data_dir, backups_dir, false);
}

Status check_restore_location(const fs::path& data_dir, const fs::path& backups_dir) {
    return check(data_dir, backups_dir, true);
}

}  // namespace tovrin::backups
