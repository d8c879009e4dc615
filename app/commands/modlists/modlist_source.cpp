/*
 * Turns a request into a list in memory by trying its keys one after another, each branch
 * returning either the loaded list or an error text. A picked file passes a NUL check and an
 * extension check before it is opened. Only a stored list brings a kind and conflicts with it; the
 * other sources leave both empty.
 */
#include "app/commands/modlists/modlist_source.h"

#include <filesystem>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/bridge/command_arguments.h"
#include "app/commands/cloud/follow_commands.h"
#include "app/state/environment_cache.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/format/modlist_file.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/modlists/store/stored_list.h"

namespace tovrin::app {

// With "json" and "pdf" allowed, "pack.zip" fails with "Pick a json or pdf file."
Result<std::string, std::string> require_file_extension(
    std::string_view path, std::initializer_list<std::string_view> allowed) {
    const std::filesystem::path file{std::string(path)};
    for (const auto extension : allowed) {
        if (modlists::path_has_extension(file, extension)) return std::string(path);
    }
    return Err{fmt::format("Pick a {} file.", fmt::join(allowed, " or "))};
}

std::string source_text(const ModlistSource& source) {
    if (source.id) return *source.id;
    if (source.file) return *source.file;
    if (source.online) return *source.online;
    return "?";
}

// A key counts as given when it is present, even if its text is empty, and a failure under it is
// returned at once: a bad id never falls through to the file. This order must match source_text,
// or log lines would name a different source from the one loaded.
Result<LoadedSource, std::string> load_modlist_source(AppState& state,
                                                      const ModlistSource& source) {
    if (source.id) {
        auto stored = modlists::load_stored_list(manager_folder_path(state), *source.id);
        if (!stored) return Err{display_core_error(stored.error())};
        return LoadedSource{std::move(stored->list), stored->kind, std::move(stored->conflicts)};
    }
    if (source.file) {
        // The system would cut the path at a NUL and open another file, as for path arguments.
        if (source.file->find('\0') != std::string::npos)
            return Err{fmt::format("Invalid source: {}", nul_in_path_reason)};
        // Checks the name only; content that is not a modlist fails in the load below.
        auto path = require_file_extension(*source.file, {"json", "pdf"});
        if (!path) return Err{std::move(path).error()};
        auto list = modlists::load_saved_modlist_file(std::filesystem::path(*path));
        if (!list) return Err{display_core_error(list.error())};
        return LoadedSource{std::move(list).value(), std::nullopt, {}};
    }
    if (source.online) {
        auto copy = read_online_modlist(state, *source.online);
        if (!copy) return Err{std::move(copy).error()};
        return LoadedSource{std::move(copy).value().list, std::nullopt, {}};
    }
    return Err{std::string("Nothing to load.")};
}

}  // namespace tovrin::app
