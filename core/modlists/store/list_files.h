// Writing stored lists: new list files that never replace a file by accident, saved modlists
// rewritten in place, and the fingerprint that tells whether a list changed since it was
// published.
//
// No state and no lock; blocks on file work; callers run it on the blocking-task pool. Every
// file goes through an atomic update with a temporary name of its own, so two writers of one list
// never share a temporary file and a reader sees the old file or the new one. Failures are
// CoreError values naming the file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/core_error.h"
#include "core/modlists/format/modlist.h"
#include "core/modlists/store/list_ids.h"
#include "core/result.h"

namespace tovrin::modlists {

// Creates the parent folders (Io at the parent on failure), then replaces the file atomically.
Status write_text_atomically(const std::filesystem::path& path, std::string_view text);

// Like write_text_atomically for a file that must be new: fails with Io at the path, "\"{}\"
// already exists." with `shown_name`, when something is there already or appears meanwhile.
Status create_text_file(const std::filesystem::path& path, std::string_view text,
                        std::string_view shown_name);

// Writes the list as the file of stored_list_id(kind, name) and gives its id. Without
// `overwrite`, an existing file (or one appearing meanwhile) fails with "\"{}\" already exists."
// and the file's stem.
Result<std::string> save_list_file(const std::filesystem::path& manager_folder, ModlistKind kind,
                                   std::string_view name, const Modlist& list, bool overwrite);

// Rewrites an existing saved modlist: "Only modlists can be changed this way." for a backup or a
// group, "That modlist no longer exists." when the file is gone, the id's error otherwise.
Status overwrite_saved_modlist(const std::filesystem::path& manager_folder, std::string_view id,
                               const Modlist& list);

// 24 lower-case hexadecimal digits: the first 12 bytes of the SHA-256 of the list's stored text
// without its version, uploader and online links.
std::string modlist_fingerprint(const Modlist& list);

}  // namespace tovrin::modlists
