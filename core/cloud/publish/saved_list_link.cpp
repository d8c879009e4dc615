/*
 * Loads and rewrites saved modlists for the cloud code, and makes and reads the published link
 * they carry. Failures of the modlist store come out as CloudError messages, mostly with the
 * store's own text. The fingerprint is taken without inactive entries, while a rewrite passes the
 * list on as it was read from its file.
 */
#include "core/cloud/publish/saved_list_link.h"

#include <chrono>

#include "core/cloud/records/record_time.h"
#include "core/cloud/store/cloud_keys.h"
#include "core/core_error.h"
#include "core/modlists/format/modlist_file.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/list_ids.h"
#include "core/text/white_space.h"

namespace tovrin::cloud {

Result<modlists::StoredList, CloudError> load_list_for_cloud(
    const std::filesystem::path& manager_folder, std::string_view id) {
    auto stored = modlists::load_stored_list(manager_folder, id);
    if (!stored) return Err{CloudError::message(stored.error().text())};
    return std::move(stored).value();
}

Result<Ok, CloudError> rewrite_saved_list(const std::filesystem::path& manager_folder,
                                          std::string_view id,
                                          const std::function<void(modlists::Modlist&)>& change) {
    auto resolved = modlists::resolve_list_id(manager_folder, id);
    if (!resolved) return Err{CloudError::message(resolved.error().text())};
    if (resolved->kind != modlists::ModlistKind::Modlist)
        return Err{CloudError::message("Only modlists can be changed this way.")};
    auto whole = modlists::read_modlist_file(resolved->path);
    if (!whole) {
        // The id can resolve and its file still be missing at the read, so this case gets a
        // message of its own.
        if (whole.error().io_kind() == IoKind::NotFound)
            return Err{CloudError::message("That modlist no longer exists.")};
        return Err{CloudError::message(whole.error().text())};
    }
    // The change works on the list in memory and returns nothing, so it can't call off the write
    // that follows. Before this point nothing has been altered.
    change(*whole);
    auto written = modlists::overwrite_saved_modlist(manager_folder, id, *whole);
    if (!written) return Err{CloudError::message(written.error().text())};
    return ok_status;
}

modlists::PublishedLink new_published_link(std::string registry_id, double revision,
                                           std::string fingerprint) {
    return modlists::PublishedLink{std::move(registry_id), revision,
                                   published_time_text(std::chrono::system_clock::now()),
                                   std::move(fingerprint)};
}

// Takes the list by value: dropping the inactive entries alters this copy, and the caller's list
// keeps them.
std::string published_fingerprint(modlists::Modlist list) {
    modlists::drop_inactive_entries(list);
    return modlists::modlist_fingerprint(list);
}

std::optional<std::string> published_registry_id(const modlists::Modlist& list) {
    if (!list.published || !list.published->registryId) return std::nullopt;
    // The id is trimmed before the test and returned trimmed, so callers get exactly the text that
    // was tested.
    const auto id = std::string(trim_white_space(*list.published->registryId));
    if (!is_one_cloud_key(id)) return std::nullopt;
    return id;
}

}  // namespace tovrin::cloud
