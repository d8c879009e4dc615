// The summaries of stored lists: one file read and described, one list looked up by id, and the
// whole store walked in its fixed order (groups, then modlists, both by lower-cased name, then
// backups newest first).
//
// No state and no lock; blocks on the file reads; callers run it on the blocking-task pool. A
// file that cannot be read never fails a listing: its summary carries the error.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "core/core_error.h"
#include "core/modlists/format/modlist.h"
#include "core/modlists/store/modlist_summary.h"
#include "core/result.h"

namespace tovrin::modlists {

// What a caller adds to a summary from the list it was made from: called with each summary and
// its list while that list is in memory (never for a file that could not be read), so that the
// list is read once.
using WithEachList = std::function<void(ModlistSummary& summary, const Modlist& list)>;

ModlistSummary summarize_stored_list(const std::filesystem::path& manager_folder,
                                     const std::filesystem::path& path,
                                     const WithEachList& with_list = {});

// The id's error, "That modlist no longer exists." when the file is gone, else the summary.
Result<ModlistSummary> stored_list_summary(const std::filesystem::path& manager_folder,
                                           std::string_view id, const WithEachList& with_list = {});

// The files of Modlists (and of its direct subfolders) and of Backups that have a list id.
std::vector<ModlistSummary> list_stored_lists(const std::filesystem::path& manager_folder,
                                              const WithEachList& with_list = {});

}  // namespace tovrin::modlists
