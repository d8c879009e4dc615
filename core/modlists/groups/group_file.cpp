/*
 * Reads, writes and saves modlist group files. Reading strips byte order marks, parses the JSON
 * and normalises the top-level keys before building a GroupDefinition. Saving derives the id, and
 * through it the target path, from the group's name, so a changed name can move the group to
 * another file. Failures come back as errors in the Result.
 */
#include "core/modlists/groups/group_file.h"

#include <fmt/format.h>

#include "core/describe/json.h"
#include "core/fsutil.h"
#include "core/json/json.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/list_ids.h"
#include "core/mods/unicode_case.h"
#include "core/text/white_space.h"

namespace tovrin::modlists {

namespace {

using json::Json;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kDefaultGroupName = "Modlist group";

// The object's keys with their first character lower-cased; a later key wins a collision.
Json with_lower_first_keys(const Json& object) {
    // Only the top level is changed: "Name" is read as "name", but keys inside nested objects stay
    // as written.
    Json out = Json::object();
    for (auto it = object.begin(); it != object.end(); ++it)
        out[mods::lower_case_first(it.key())] = it.value();
    return out;
}

}  // namespace

Result<GroupDefinition> read_group_file(const std::filesystem::path& path) {
    auto text = read_text_file(path);
    if (!text) return Err{std::move(text).error()};
    // body is a view into text, which must live until parsing is done. Repeated marks are all
    // removed, not just the first.
    std::string_view body = *text;
    while (body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
    auto value = json::parse_json(body);
    if (!value) {
        return Err{parse_error(
            path, fmt::format("The group file is not valid JSON: {}", value.error().text()))};
    }
    if (!value->is_object()) return Err{parse_error(path, "The file is not a modlist group.")};
    auto definition = from_json<GroupDefinition>(with_lower_first_keys(*value));
    if (!definition) {
        return Err{
            parse_error(path, fmt::format("The group file is damaged: {}", definition.error()))};
    }
    return std::move(*definition);
}

std::string write_group_file(const GroupDefinition& definition) {
    GroupDefinition copy = definition;
    // The version is set on a copy, so whatever schemaVersion the caller's definition holds, 1 is
    // written and the definition stays unchanged.
    copy.schemaVersion = 1;
    return json::write_pretty(to_json(copy));
}

Result<std::string> save_group_file(const std::filesystem::path& manager_folder,
                                    const std::optional<std::string>& existing_id,
                                    const GroupDefinition& definition) {
    std::string name = definition.name ? std::string(trim_white_space(*definition.name)) : "";
    // The default serves the id and the create call only; the definition is written with its name
    // as it was given.
    if (name.empty()) name = kDefaultGroupName;
    std::string id = stored_list_id(ModlistKind::Group, name);
    auto target = resolve_list_id(manager_folder, id);
    if (!target) return Err{std::move(target).error()};

    std::optional<std::filesystem::path> renamed_from;
    bool in_place = false;
    if (existing_id) {
        auto existing = resolve_list_id(manager_folder, *existing_id);
        // An id that cannot be resolved ends the save before anything is written.
        if (!existing) return Err{std::move(existing).error()};
        // An existing list of another kind is left alone: the group gets a new file and the old
        // one is not removed.
        if (existing->kind == ModlistKind::Group) {
            if (existing->path == target->path)
                in_place = true;
            else
                renamed_from = existing->path;
        }
    }
    const std::string text = write_group_file(definition);
    // Only a save to the group's own current path uses the replacing write; a new or renamed group
    // goes through create_text_file.
    auto written = in_place ? write_text_atomically(target->path, text)
                            : create_text_file(target->path, text, name);
    if (!written) return Err{std::move(written).error()};
    // The old file goes only after the new one is written, so a failed write leaves the group
    // where it was. A failed removal is ignored: the save still succeeds and the old file remains
    // beside the new one.
    if (renamed_from) {
        std::error_code ignored;
        std::filesystem::remove(*renamed_from, ignored);
    }
    return id;
}

}  // namespace tovrin::modlists
