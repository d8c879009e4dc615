/*
 * Reads stored list files and turns them into summaries for display. summarize_stored_list does
 * the work for one path: it sets what the path and metadata tell, loads the list by its kind,
 * fills in the content and then calls the caller's hook. stored_list_summary reaches it through an
 * id, list_stored_lists through a walk of the folders followed by a sort. A failed load ends up in
 * the summary's error field, so the walk carries on with the next file.
 */
#include "core/modlists/store/list_summaries.h"

#include <algorithm>

#include "core/modlists/apply/plan_apply.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/format/modlist_file.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/stored_list.h"
#include "core/mods/unicode_case.h"

namespace tovrin::modlists {

namespace {

namespace fs = std::filesystem;

// The group part is set only for a group file; for the other kinds it stays empty, and so does the
// group of the summary.
struct Loaded {
    Modlist list;
    std::optional<GroupView> group;
};

Result<Loaded> load_for_summary(const fs::path& manager_folder, const fs::path& path,
                                ModlistKind kind) {
    if (kind == ModlistKind::Group) {
        auto group = load_group(manager_folder, path, PackedContents::keep);
        if (!group) return Err{std::move(group).error()};
        return Loaded{std::move(group->list),
                      GroupView{std::move(group->members), std::move(group->conflicts)}};
    }
    // Cards show the entries and count the config files: nothing needs unpacking here.
    auto list = kind == ModlistKind::Backup ? read_modlist_file(path, PackedContents::keep)
                                            : load_saved_modlist_file(path, PackedContents::keep);
    if (!list) return Err{std::move(list).error()};
    return Loaded{std::move(*list), std::nullopt};
}

// Whether the published copy differs from the list now. The fingerprint is taken over the stored
// text, so the packed texts are unpacked first, within the reader's budget; a list past it is
// counted as changed.
bool changed_since_published(const Modlist& list, const std::string& fingerprint) {
    // Unpacking changes the list in place, so it runs on a copy and the caller's list keeps its
    // packed texts.
    Modlist unpacked = list;
    if (!unpack_packed_contents(unpacked)) return true;
    return modlist_fingerprint(unpacked) != fingerprint;
}

void fill_from_list(ModlistSummary& summary, const Modlist& list) {
    // The caller has already set the name to the file's stem, which stays when the list has no
    // usable name of its own.
    if (auto name = trimmed_text(list.name)) summary.name = *name;
    summary.description = trimmed_text(list.description);
    summary.version = trimmed_text(list.version);
    summary.gameVersion = trimmed_text(list.gameVersion);
    summary.uploader = trimmed_text(list.uploader);
    summary.icon = clean_icon_name(list.icon);
    summary.iconColor = clean_icon_name(list.iconColor);
    for (const ModlistMod* entry : distinct_entries(list)) {
        // The id is dereferenced unchecked, which relies on distinct_entries returning only
        // entries that mod_id_of accepts.
        summary.mods.push_back(ModlistModView{*mod_id_of(entry->modId),
                                              trimmed_text(entry->version), entry->isActive});
    }
    summary.configCount = static_cast<std::uint32_t>(count_modlist_configs(list));
    summary.hasVersions = has_versions(list);
    if (list.onlineSubscription) {
        const OnlineSubscription& link = *list.onlineSubscription;
        // A link without a usable registry id is left out of the summary. With synced revision 3
        // and last known remote revision 5, the comparison below is true.
        if (auto id = trimmed_text(link.registryId)) {
            summary.subscription =
                SubscriptionView{*id, link.syncedRevision, link.lastKnownRemoteRevision,
                                 link.syncedRevision < link.lastKnownRemoteRevision, false};
        }
    }
    // Reads the kind from the summary, so the caller must set it before this function runs. The
    // published link of a group or a backup is ignored.
    if (summary.kind == ModlistKind::Modlist && list.published) {
        const PublishedLink& link = *list.published;
        if (auto id = trimmed_text(link.registryId)) {
            // A link without a fingerprint offers nothing to compare and counts as unchanged.
            // Testing it first also avoids the costly copy and unpacking.
            const bool changed =
                link.fingerprint && changed_since_published(list, *link.fingerprint);
            summary.published = PublishedView{*id, link.revision, changed};
        }
    }
}

int kind_rank(ModlistKind kind) {
    switch (kind) {
        case ModlistKind::Group:
            return 0;
        case ModlistKind::Modlist:
            return 1;
        case ModlistKind::Backup:
            return 2;
    }
    // Reached only by a value outside the enumeration; it is then ranked like a modlist.
    return 1;
}

// The candidates of one folder: files with the extension "json" or "tovringroup" (exactly), and,
// when asked, the subfolders met.
void list_folder(const fs::path& folder, std::vector<fs::path>& candidates,
                 std::vector<fs::path>* subfolders) {
    std::error_code error;
    // A missing or unreadable folder sets the error and the loop is skipped, so it adds no
    // candidates. An error while advancing ends the loop but keeps the files found so far.
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        // Kept apart from the loop's own error, so that one entry whose type cannot be read is
        // skipped without ending the walk.
        std::error_code entry_error;
        // Tested before the extension, so a folder named "old.json" is not taken for a list.
        if (it->is_directory(entry_error)) {
            if (subfolders) subfolders->push_back(it->path());
            continue;
        }
        if (entry_error) continue;
        const std::string extension = it->path().extension().native();
        if (extension == ".json" || extension == ".tovringroup") candidates.push_back(it->path());
    }
}

}  // namespace

ModlistSummary summarize_stored_list(const fs::path& manager_folder, const fs::path& path,
                                     const WithEachList& with_list) {
    ModlistSummary summary;
    // A path without a list id gets an empty id. resolve_list_id then refuses it, and the file is
    // treated as a modlist.
    summary.id = list_id_of_path(manager_folder, path).value_or("");
    auto resolved = resolve_list_id(manager_folder, summary.id);
    summary.kind = resolved ? resolved->kind : ModlistKind::Modlist;
    summary.fileName = path_text(path.filename());
    summary.name = file_stem_text(path);
    summary.modifiedMs = file_modified_ms(path);

    auto loaded = load_for_summary(manager_folder, path, summary.kind);
    if (!loaded) {
        // The id, kind, file name, stem and modification time are already set, so a broken file
        // can still be shown by name. The hook is not called for it.
        summary.error = display_core_error(loaded.error());
        return summary;
    }
    fill_from_list(summary, loaded->list);
    summary.group = std::move(loaded->group);
    // Runs last, so the hook sees the finished summary and may change it. In a listing this comes
    // before the sort, so a name changed here also decides the position.
    if (with_list) with_list(summary, loaded->list);
    return summary;
}

Result<ModlistSummary> stored_list_summary(const fs::path& manager_folder, std::string_view id,
                                           const WithEachList& with_list) {
    auto resolved = resolve_list_id(manager_folder, id);
    if (!resolved) return Err{std::move(resolved).error()};
    std::error_code error;
    // Checked up front so that a deleted file is an error of the call. A file that exists but
    // cannot be read still gives a summary, with its error field set.
    if (!fs::is_regular_file(resolved->path, error))
        return Err{io_error_at(resolved->path, "That modlist no longer exists.")};
    return summarize_stored_list(manager_folder, resolved->path, with_list);
}

std::vector<ModlistSummary> list_stored_lists(const fs::path& manager_folder,
                                              const WithEachList& with_list) {
    std::vector<fs::path> candidates;
    std::vector<fs::path> subfolders;
    list_folder(manager_folder / kModlistsFolder, candidates, &subfolders);
    // One level is enough, as an id has at most three parts; the null pointer stops deeper folders
    // from being collected.
    for (const fs::path& subfolder : subfolders) list_folder(subfolder, candidates, nullptr);
    list_folder(manager_folder / kBackupsFolder, candidates, nullptr);

    std::vector<ModlistSummary> summaries;
    for (const fs::path& candidate : candidates) {
        // The extension alone does not make a stored list: a ".tovringroup" file in Backups or in
        // a subfolder is a candidate but has no id.
        if (!list_id_of_path(manager_folder, candidate)) continue;
        summaries.push_back(summarize_stored_list(manager_folder, candidate, with_list));
    }
    // Indexes are sorted instead of the summaries, so that keys[i] keeps belonging to summaries[i]
    // and the lower-casing is done once for each name rather than in each comparison.
    std::vector<std::size_t> order(summaries.size());
    std::vector<std::string> keys(summaries.size());
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        order[i] = i;
        keys[i] = mods::lower_case_full(summaries[i].name);
    }
    // The stable sort leaves lists with equal keys in the order in which the folders were walked.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const ModlistSummary& x = summaries[a];
        const ModlistSummary& y = summaries[b];
        if (kind_rank(x.kind) != kind_rank(y.kind)) return kind_rank(x.kind) < kind_rank(y.kind);
        if (x.kind != ModlistKind::Backup) return keys[a] < keys[b];
        // Backups with a known time come before those without one. Two without a time compare as
        // equal on the next line, which the sort needs for a consistent order.
        if (x.modifiedMs.has_value() != y.modifiedMs.has_value()) return x.modifiedMs.has_value();
        return x.modifiedMs && *x.modifiedMs > *y.modifiedMs;
    });
    std::vector<ModlistSummary> sorted;
    sorted.reserve(summaries.size());
    // Each index occurs once in order, so no summary is moved from twice.
    for (std::size_t i : order) sorted.push_back(std::move(summaries[i]));
    return sorted;
}

}  // namespace tovrin::modlists
