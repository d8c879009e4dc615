// Reading one published modlist from the full registry, and storing a modlist for the cloud
// commands (a new saved modlist under the first free name, or the file of an existing id).
//
// No state and no lock: requests and file work block on the caller's thread; any thread.
// Failures are the texts shown to the player.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/cloud/registry_entry.h"
#include "core/cloud/store/cloud_store.h"
#include "core/modlists/format/modlist.h"
#include "core/result.h"

namespace tovrin::cloud {

inline constexpr std::string_view online_modlist_gone = "That online modlist no longer exists.";
// Followed by the breach: a list past the publishing bounds was not published by this manager.
inline constexpr std::string_view online_modlist_damaged =
    "That online modlist is damaged and can't be used.";

struct OnlineCopy {
    RegistryEntry entry;
    modlists::Modlist list;
    std::optional<std::string> uploader_id;  // the content's trimmed `uploaderId`: the author
};

// The record of `registry_id` and its content as a modlist without its follow link, its
// published link and its switched-off entries; a content past the publishing bounds is refused
// as damaged. An id that is not one database key is refused before any request, as
// a list that no longer exists.
Result<OnlineCopy, std::string> read_online_modlist(const CloudStore& store,
                                                    std::string_view registry_id);

// Whether `copy` is still the list that a copy following with `link` took: published by the
// same author. A link saved before the author was kept takes any author.
bool is_followed_list(const OnlineCopy& copy, const modlists::OnlineSubscription& link);

// With `existing_id`, the list's JSON replaces that saved modlist's file (atomically; the file
// need not exist). Without, the list is saved as a new saved modlist named `name` (cut at a
// character boundary to fit a file name), or "{name} (2)", "(3)", … when taken. Gives the saved
// list's id; the list's own `name` stays whole.
Result<std::string, std::string> save_cloud_modlist(const std::filesystem::path& manager_folder,
                                                    std::string_view name,
                                                    const modlists::Modlist& list,
                                                    const std::optional<std::string>& existing_id);

}  // namespace tovrin::cloud
