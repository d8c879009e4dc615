// Setting data aside for a restore, and the roll-back or commit of it.

#include "core/backups/restore_aside.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/backups/backup_manifest.h"
#include "core/fsutil.h"
#include "core/log/core_log.h"

namespace tovrin::backups {

namespace fs = std::filesystem;

namespace {

// Empties the data folder and the folders its top-level links lead to by renaming their entries
// into a subfolder, then either moves them back or deletes them. `find_restore_places` works out
// the folders, `set_aside` fills `moved` and `kept` of the roots and writes the marker, and after
// the caller's write `undo_restore` or `commit_restore` ends the run. `finish_interrupted_restore`
// has no such record in memory and reads names and state from the disk. The code relies on
// `roots.front()` being the data folder, and a roll-back handles that root last.
constexpr std::string_view kLogTarget = "tovrin_core::backups";

// Resolves links, which needs the path to exist: a missing folder or a dangling link gives
// nullopt, which the callers treat as matching nothing.
std::optional<fs::path> canonical_or_none(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::canonical(path, error);
    if (error) return std::nullopt;
    return canonical;
}

// Whether `inner` is `outer` or lies below it, both absolute and without "." or "..".
bool is_within(const fs::path& inner, const fs::path& outer) {
    // Compared part by part, not as text: "/a/bc" is not within "/a/b", because the parts "bc" and
    // "b" differ. An `inner` that runs out first gives false.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

AsideRoot make_root(const fs::path& folder) { return {folder, folder / kPreviousDataName, {}, {}}; }

// Whether an entry of `root` stays where it is while the rest is set aside.
bool stays_in_place(const RestorePlaces& places, const AsideRoot& root, const fs::path& entry) {
    const fs::path name = entry.filename();
    if (name == kPreviousDataName) return true;
    // Compares addresses, so `root` has to be the element of `places.roots` itself: with a copy of
    // the data folder's root the linked folders would no longer stay in place.
    if (&root == &places.roots.front()) {
        if (name == kCommittedDataName) return true;
        if (std::find(places.linked_names.begin(), places.linked_names.end(), name) !=
            places.linked_names.end())
            return true;
    }
    if (!places.backups) return false;
    // The entry is resolved first, so a link that leads to the backups folder stays too. A folder
    // that merely contains the backups folder does not match.
    const auto canonical = canonical_or_none(entry);
    return canonical && *canonical == *places.backups;
}

// Looks at the entry itself, so a dangling link counts as existing.
bool exists_no_follow(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

fs::path marker_of(const RestorePlaces& places) {
    return places.roots.front().previous / kPreviousDataName;
}

// Moves the named entries back; a failure is logged and the entry stays aside.
void move_back(const AsideRoot& root, const std::vector<fs::path>& names) {
    for (const fs::path& name : names) {
        std::error_code error;
        // A rename replaces a file of the same name and fails on a folder that has content, so
        // what the restore wrote has to be gone by now.
        fs::rename(root.previous / name, root.folder / name, error);
        if (error)
            core_log::line(core_log::Level::Error, kLogTarget,
                           "Could not move {} back into the data folder: {}",
                           path_text(root.previous / name), os_io_source(error).text);
    }
}

// Every entry found aside (but the marker), for a roll-back after a kill.
std::vector<fs::path> names_aside(const AsideRoot& root) {
    // Read from the disk because `moved` is empty in a new process. A listing that fails part-way
    // gives the names read so far.
    std::vector<fs::path> names;
    std::error_code error;
    fs::directory_iterator entries(root.previous, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error))
        if (entries->path().filename() != kPreviousDataName)
            names.push_back(entries->path().filename());
    return names;
}

Status move_root_aside(const RestorePlaces& places, AsideRoot& root) {
    std::error_code error;
    // Collected before the first rename, since it is unspecified whether a running listing shows
    // changes to its folder.
    std::vector<fs::path> entries;
    fs::directory_iterator listing(root.folder, error);
    if (error) return Err{path_io_error(root.folder, error)};
    // What stays is noted in `kept` unless it has a reserved name or is a linked folder, so `kept`
    // ends up with the backups folder or a link to it. `is_protected` reads it while the restore
    // writes.
    for (; listing != fs::directory_iterator(); listing.increment(error))
        if (!stays_in_place(places, root, listing->path()))
            entries.push_back(listing->path());
        else if (const fs::path name = listing->path().filename();
                 name != kPreviousDataName && name != kCommittedDataName &&
                 (&root != &places.roots.front() || places.linked_root(name) == nullptr))
            root.kept.push_back(name);
    for (const fs::path& entry : entries) {
        fs::rename(entry, root.previous / entry.filename(), error);
        if (error)
            return Err{io_error_at(entry, fmt::format("{}. Nothing was changed. Is Vintage Story "
                                                      "still running?",
                                                      os_io_source(error).text))};
        // Recorded after its rename succeeded, so a failure at the third of five entries moves
        // back just the first two.
        root.moved.push_back(entry.filename());
    }
    return ok_status;
}

// Linked folders first, the data folder last: its previous-data folder tells a later start that
// something is still aside.
template <class F>
void each_root_data_last(RestorePlaces& places, F&& f) {
    // The unsigned index is tested, then lowered: three roots are visited as 2, 1, 0.
    for (std::size_t i = places.roots.size(); i-- > 0;) f(places.roots[i]);
}

// Deletes the folder only when it is empty; entries that could not be moved back keep it in place.
void remove_if_empty(const fs::path& folder) {
    std::error_code ignored;
    fs::remove(folder, ignored);
}

// remove_path, and when that fails, once more after giving every folder of the tree (links never
// followed) its owner's full rights: a folder the player locked is still theirs to delete.
Status remove_forcing(const fs::path& path) {
    if (remove_path(path)) return ok_status;
    std::error_code error;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                    error);
    // A folder gets its rights while the iterator stands on it, before the next increment opens it
    // to go down. An error ends the walk, and the last `remove_path` gives the result.
    for (auto it = fs::recursive_directory_iterator(path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all,
                            fs::perm_options::add | fs::perm_options::nofollow, ignored);
    }
    return remove_path(path);
}

}  // namespace

bool RestorePlaces::is_protected(const fs::path& target) const {
    // Works on the names alone: with the data folder "/d", "/d/Saves/w" gives "Saves/w", while
    // "/e" gives "../e" and counts as protected.
    const fs::path relative = target.lexically_relative(data_dir);
    auto part = relative.begin();
    if (part == relative.end() || *part == "..") return true;
    const fs::path first = *part;
    if (first == kPreviousDataName || first == kCommittedDataName) return true;
    const auto holds = [](const std::vector<fs::path>& names, const fs::path& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (holds(roots.front().kept, first)) return true;
    const AsideRoot* linked = linked_root(first);
    // A linked folder itself may be written to. Below it the second part is checked against that
    // root's own names: "Saves/.tovrin-restore-previous" is protected when Saves is linked.
    if (!linked || ++part == relative.end()) return false;
    return *part == kPreviousDataName || holds(linked->kept, *part);
}

const AsideRoot* RestorePlaces::linked_root(const fs::path& name) const {
    // `linked_names[i]` belongs to `roots[i + 1]`, as `roots[0]` is the data folder; both vectors
    // must grow together. The pointer returned is into `roots` and lasts until that vector grows.
    for (std::size_t i = 0; i < linked_names.size(); ++i)
        if (linked_names[i] == name) return &roots[i + 1];
    return nullptr;
}

RestorePlaces find_restore_places(const fs::path& data_dir, const fs::path& backups_dir) {
    RestorePlaces places;
    places.data_dir = data_dir;
    places.backups = canonical_or_none(backups_dir);
    std::error_code error;
    const fs::path data = fs::weakly_canonical(fs::absolute(data_dir, error), error);
    places.roots.push_back(make_root(error ? data_dir : data));
    fs::directory_iterator entries(data_dir, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        std::error_code status_error;
        // `is_directory` follows the link, so links to files and dangling links are passed over
        // here and later moved aside like ordinary entries.
        if (!entries->is_symlink(status_error) || !entries->is_directory(status_error)) continue;
        const auto target = canonical_or_none(entries->path());
        if (!target || (places.backups && *target == *places.backups)) continue;
        // Overlapping folders get no root of their own: a target inside the data folder moves with
        // it, and one that contains it would have the data folder moved into its own subfolder.
        if (is_within(*target, places.roots.front().folder) ||
            is_within(places.roots.front().folder, *target))
            continue;
        const bool seen =
            std::any_of(places.roots.begin(), places.roots.end(),
                        [&](const AsideRoot& root) { return root.folder == *target; });
        // Two links to one target share its content, and a second root would handle the same
        // entries twice. The second link is moved aside as a plain entry.
        if (seen) continue;
        places.linked_names.push_back(entries->path().filename());
        places.roots.push_back(make_root(*target));
    }
    return places;
}

Status set_aside(RestorePlaces& places) {
    std::error_code error;
    const fs::path committed = places.roots.front().folder / kCommittedDataName;
    // What a finished restore could not delete: old data the player chose to replace.
    if (exists_no_follow(committed) && !remove_forcing(committed)) {
        return Err{io_error_at(committed,
                               "An earlier restore was interrupted. Move what you need from this "
                               "folder back into the data folder, then delete it.")};
    }
    // Checked for all roots before the first folder is created: `create_directory` reports no
    // error for a folder that exists, and old set-aside data would then be mixed with the new.
    for (const AsideRoot& root : places.roots) {
        if (exists_no_follow(root.previous))
            return Err{io_error_at(root.previous,
                                   "An earlier restore was interrupted. Move what you need from "
                                   "this folder back into the data folder, then delete it.")};
    }
    for (std::size_t i = 0; i < places.roots.size(); ++i) {
        fs::create_directory(places.roots[i].previous, error);
        if (error) {
            const Status failed = Err{path_io_error(places.roots[i].previous, error)};
            for (std::size_t j = 0; j < i; ++j) remove_if_empty(places.roots[j].previous);
            return failed;
        }
    }
    for (AsideRoot& root : places.roots) {
        if (auto moved = move_root_aside(places, root); !moved) {
            // `remove_written` must not run here: nothing has been written, and the entries not
            // yet moved are still the player's own. Roots not reached have an empty `moved`, so
            // only their new folder is removed.
            each_root_data_last(places, [](AsideRoot& r) {
                move_back(r, r.moved);
                remove_if_empty(r.previous);
            });
            return moved;
        }
    }
    // Written last, because a later start takes it as leave to delete what stands in the folders.
    // Everything is aside by now, so the full `undo_restore` fits when this write fails.
    if (auto marked = write_file_synced(marker_of(places), ""); !marked) {
        undo_restore(places);
        return marked;
    }
    sync_folder_entries(places.roots.front().previous);
    return ok_status;
}

// Knows written entries only by their not being among those that stay, so everything must be aside
// first; earlier it would delete the player's data.
void remove_written(const RestorePlaces& places, const AsideRoot& root) {
    std::error_code error;
    fs::directory_iterator entries(root.folder, error);
    if (error) return;
    std::vector<fs::path> written;
    for (; entries != fs::directory_iterator(); entries.increment(error))
        if (!stays_in_place(places, root, entries->path())) written.push_back(entries->path());
    for (const fs::path& path : written) remove_path(path).ok();
}

void undo_restore(RestorePlaces& places) {
    each_root_data_last(places, [&](AsideRoot& root) {
        remove_written(places, root);
        move_back(root, root.moved);
        if (&root == &places.roots.front()) {
            // The marker is a file in the previous-data folder, which could not be removed as
            // empty while it exists.
            std::error_code ignored;
            fs::remove(marker_of(places), ignored);
        }
        remove_if_empty(root.previous);
    });
}

namespace {

// A rename that also moves a folder its owner locked: moving a folder to another parent needs
// the right to write it (its ".." entry changes), which is lent for the move.
void rename_locked(const fs::path& from, const fs::path& to, std::error_code& error) {
    fs::rename(from, to, error);
    // Only a denied permission gets a second try. On the early returns below, `error` keeps this
    // first failure for the caller.
    if (error != std::errc::permission_denied) return;
    std::error_code status_error;
    const fs::file_status status = fs::symlink_status(from, status_error);
    if (status_error || !fs::is_directory(status)) return;
    fs::permissions(from, fs::perms::owner_write, fs::perm_options::add, status_error);
    if (status_error) return;
    fs::rename(from, to, error);
    // The old rights go back to wherever the folder is now: `to` after a successful move, `from`
    // after a failed one.
    fs::permissions(error ? from : to, status.permissions(), fs::perm_options::replace,
                    status_error);
}

// The set-aside place of `relative` (plain name parts): in the linked folder's previous-data
// folder when its first part names a linked folder, else in the data folder's.
std::pair<fs::path, fs::path> aside_and_home(const RestorePlaces& places,
                                             const fs::path& data_aside, const fs::path& relative) {
    const fs::path first = *relative.begin();
    if (const AsideRoot* linked = places.linked_root(first)) {
        // With Saves linked, "Saves/w" becomes "w" in the linked root. "Saves" alone becomes "."
        // and falls through to the data folder's paths, where nothing is aside for it because the
        // link stayed in place.
        const fs::path rest = relative.lexically_relative(first);
        if (!rest.empty() && rest != ".") return {linked->previous / rest, linked->folder / rest};
    }
    return {data_aside / relative, places.roots.front().folder / relative};
}

// Brings back from the old data (the data folder's part now in `data_aside`) what the backup
// could not keep, where the backup wrote nothing.
void keep_left_out(const RestorePlaces& places, const fs::path& data_aside,
                   const std::vector<std::string>& left_out) {
    for (std::string text : left_out) {
        while (text.ends_with('/')) text.pop_back();
        if (!is_plain_relative_path(text)) continue;
        // On POSIX a backslash is an ordinary character in a name; turned into "/" it separates
        // parts, so "Mods\a.zip" is looked up as a.zip in Mods.
        std::replace(text.begin(), text.end(), '\\', '/');
        const fs::path relative(text);
        if (places.is_protected(places.data_dir / relative)) continue;
        const auto [aside, home] = aside_and_home(places, data_aside, relative);
        if (!exists_no_follow(aside) || exists_no_follow(home)) continue;
        std::error_code error;
        fs::create_directories(home.parent_path(), error);
        if (!error) rename_locked(aside, home, error);
        if (error)
            core_log::line(core_log::Level::Warn, kLogTarget,
                           "Could not keep {}, which the backup could not hold: {}",
                           path_text(home), os_io_source(error).text);
    }
}

}  // namespace

void commit_restore(RestorePlaces& places, const std::vector<std::string>& left_out) {
    const AsideRoot& data = places.roots.front();
    const fs::path committed = data.folder / kCommittedDataName;
    std::error_code error;
    // This one rename decides the outcome: before it a later start rolls back, after it a later
    // start deletes the old data.
    fs::rename(data.previous, committed, error);
    // If the rename failed, the old data is still under its first name, and the steps below must
    // look there.
    const fs::path old_data = error ? data.previous : committed;
    // After the commit, so that a start after a kill never takes them for the restore's own.
    keep_left_out(places, old_data, left_out);
    // Runs after `keep_left_out`, which still takes entries from these folders, and before the
    // commit folder goes: while that exists, a later start deletes them too.
    for (std::size_t i = 1; i < places.roots.size(); ++i)
        remove_path(places.roots[i].previous).ok();
    if (auto removed = remove_forcing(old_data); !removed)
        core_log::line(core_log::Level::Warn, kLogTarget,
                       "Restored, but the previous data in {} could not be removed: {}",
                       path_text(old_data), removed.error().text());
}

void finish_interrupted_restore(const fs::path& data_dir, const fs::path& backups_dir) {
    // Finds the linked folders again because their links were left in place.
    RestorePlaces places = find_restore_places(data_dir, backups_dir);
    AsideRoot& data = places.roots.front();
    const fs::path committed = data.folder / kCommittedDataName;
    if (exists_no_follow(committed)) {
        for (std::size_t i = 1; i < places.roots.size(); ++i)
            remove_path(places.roots[i].previous).ok();
        const Status removed = remove_forcing(committed);
        core_log::line(core_log::Level::Info, kLogTarget,
                       "A restore had finished; its previous data in {} {}", path_text(committed),
                       removed ? "is removed" : "could not be removed: " + removed.error().text());
        return;
    }
    // Linked folders are not looked at without this folder, which is why a roll-back removes it
    // last.
    if (!exists_no_follow(data.previous)) return;
    // Without the marker, entries still in a folder may be ones not yet moved, so they must stay.
    // The answer covers the linked folders too, which have no marker of their own.
    const bool writing_started = exists_no_follow(marker_of(places));
    each_root_data_last(places, [&](AsideRoot& root) {
        // A linked folder without one has nothing aside, and `remove_written` would delete its own
        // content.
        if (!exists_no_follow(root.previous)) return;
        if (writing_started) remove_written(places, root);
        move_back(root, names_aside(root));
        if (&root == &data) {
            std::error_code ignored;
            fs::remove(marker_of(places), ignored);
        }
        remove_if_empty(root.previous);
    });
    // Still there when an entry could not be moved back; as long as it stays, `set_aside` refuses
    // to start.
    if (exists_no_follow(data.previous)) {
        core_log::line(core_log::Level::Error, kLogTarget,
                       "An interrupted restore could not be rolled back fully; what is left is in "
                       "{}",
                       path_text(data.previous));
    } else {
        core_log::line(core_log::Level::Warn, kLogTarget,
                       "A restore into {} was interrupted; the previous data is back in place",
                       path_text(data_dir));
    }
}

}  // namespace tovrin::backups
