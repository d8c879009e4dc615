// The saved modlist's side of publishing: loading the list that goes online, and rewriting its
// file with a new published link or new details.
//
// Rewrites start from the whole file, so entries that are switched off (which the loaded list
// leaves out and which are never published) stay in it. Blocking file work; any thread; callers
// keep two writers of one list apart.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/cloud/store/cloud_error.h"
#include "core/modlists/format/modlist.h"
#include "core/modlists/store/stored_list.h"
#include "core/result.h"

namespace tovrin::cloud {

Result<modlists::StoredList, CloudError> load_list_for_cloud(
    const std::filesystem::path& manager_folder, std::string_view id);

// Reads the saved modlist `id` whole, applies `change` and writes it back in place.
Result<Ok, CloudError> rewrite_saved_list(const std::filesystem::path& manager_folder,
                                          std::string_view id,
                                          const std::function<void(modlists::Modlist&)>& change);

// The link a publish stores: `publishedAtUtc` now, with "+00:00".
modlists::PublishedLink new_published_link(std::string registry_id, double revision,
                                           std::string fingerprint);

// The fingerprint of the list as it is published (its switched-off entries left out).
std::string published_fingerprint(modlists::Modlist list);

// The published link's registry id when it is one database key; none otherwise.
std::optional<std::string> published_registry_id(const modlists::Modlist& list);

}  // namespace tovrin::cloud
