// ModlistSource: what the modlist dialog asks to load (a stored list by id, a JSON or PDF file the
// player picked, or a public list of the community store), and load_modlist_source, which turns it
// into a list in memory. The keys are looked at in the order id, file, online; the first one given
// decides and the others are never read. Loading changes nothing on disk.
//
// No lock; blocks on the file reads (and, for an online list, on the community store). Failures
// are the texts the page is shown.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.h"
#include "core/describe/describe.h"
#include "core/modlists/format/modlist.h"
#include "core/modlists/groups/group_types.h"
#include "core/modlists/store/list_ids.h"
#include "core/result.h"

namespace tovrin::app {

struct ModlistSource {
    std::optional<std::string> id;
    std::optional<std::string> file;
    std::optional<std::string> online;
};

struct LoadedSource {
    modlists::Modlist list;
    std::optional<modlists::ModlistKind> kind;  // for a stored list only
    std::vector<modlists::GroupConflict> conflicts;
};

Result<LoadedSource, std::string> load_modlist_source(AppState& state, const ModlistSource& source);

// The path when its file name's extension is one of `allowed` (ASCII case ignored); else
// "Pick a {} file." with the allowed extensions joined by " or ".
Result<std::string, std::string> require_file_extension(
    std::string_view path, std::initializer_list<std::string_view> allowed);

// The text a log line names the source by: the id, else the file, else the online id, else "?".
std::string source_text(const ModlistSource& source);

}  // namespace tovrin::app

namespace tovrin {

template <>
inline constexpr auto describe<app::ModlistSource> = desc::record(
    "ModlistSource",
    desc::doc("What to load: a saved entry (`id`), a file the user picked (`file`, JSON or PDF), "
              "or an\n online modlist (`online`, its registry id)."),
    desc::field("id", &app::ModlistSource::id), desc::field("file", &app::ModlistSource::file),
    desc::field("online", &app::ModlistSource::online));

}  // namespace tovrin
