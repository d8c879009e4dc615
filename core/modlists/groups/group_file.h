// The group file: reading it (keys with a leading capital forgiven), writing it in its fixed form,
// and saving it under the id its name gives, renaming the old file when the name changed.
//
// No state and no lock; blocks on file work. Failures are CoreError values: Io at the path, or
// Parse at the path with "The group file is not valid JSON: {}", "The file is not a modlist
// group." or "The group file is damaged: {}".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/core_error.h"
#include "core/modlists/groups/group_types.h"
#include "core/result.h"

namespace tovrin::modlists {

Result<GroupDefinition> read_group_file(const std::filesystem::path& path);

// Two-space indented JSON: schemaVersion 1, the texts present, members and conflictResolutions
// (keys in ascending byte order) always.
std::string write_group_file(const GroupDefinition& definition);

// Writes the group as the file of its trimmed name ("Modlist group" when blank) and gives the id.
// With `existing_id` naming a group at another path the group is renamed: the new file is
// written first, then the old one deleted (a failed delete is ignored). Unless the group is
// rewritten in place, a file already at the new path, or one appearing meanwhile, fails with
// "\"{}\" already exists." and the name.
Result<std::string> save_group_file(const std::filesystem::path& manager_folder,
                                    const std::optional<std::string>& existing_id,
                                    const GroupDefinition& definition);

}  // namespace tovrin::modlists
