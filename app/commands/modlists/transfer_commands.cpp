/*
 * Copies modlists between the app's store and files the user picks. Export loads a stored list and
 * writes it as JSON or, after pdf_input has gathered display names and links, as a PDF. Import
 * reads either format, settles a name and saves the list into the store. Each direction checks the
 * file extension before it touches the picked file, and both run inside run_blocking. For the PDF,
 * names come from the installed mods and from Mod DB records already cached on disk.
 */
#include <utility>

#include <fmt/format.h>

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/commands/modlists/modlist_commands.h"
#include "app/state/environment_cache.h"
#include "app/state/moddb_client.h"
#include "core/fsutil.h"
#include "core/moddb/lookup.h"
#include "core/moddb/records.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/format/modlist_file.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/modlists/pdf/pdf_render.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/list_summaries.h"
#include "core/modlists/store/stored_list.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace {

namespace fs = std::filesystem;

// I/O errors are cut down to the system's message, since the caller's text already names the path.
std::string system_words(const CoreError& error) {
    if (const auto* io = std::get_if<CoreError::Io>(&error.detail)) return io->source.text;
    return error.text();
}

// The name a PDF row shows: the installed mod's, else the cached Mod DB record's, else the id.
modlists::PdfModRow pdf_row(const modlists::ModlistMod& entry,
                            const std::vector<mods::InstalledMod>& installed,
                            const moddb::RecordMap& records, std::string_view base_address) {
    // The entry must have a usable id, as the dereference is unchecked; pdf_input passes entries
    // taken from distinct_entries.
    const std::string id = *modlists::mod_id_of(entry.modId);
    // The row starts with the bare id as its text and no link, which is what remains when neither
    // lookup finds anything.
    modlists::PdfModRow row{id, modlists::trimmed_text(entry.version), std::nullopt};
    std::optional<std::string> installed_name;
    for (const auto& mod : installed) {
        // The first installed copy with this id gives the name, whether it is active or not.
        if (equals_ignoring_ascii_case(mod.modId, id)) {
            installed_name = mod.name;
            break;
        }
    }
    // Records are looked up by lower-case id. One with null data has nothing to read, so the row
    // keeps its defaults.
    const auto record = records.find(ascii_lowercase(id));
    if (record != records.end() && !record->second.data.is_null()) {
        const auto info = moddb::read_mod_info(id, record->second.data, std::nullopt, false,
                                               record->second.fetchedMs, base_address);
        if (info.name) row.text = *info.name;
        row.url = info.pageUrl;
    }
    // Applied last so that the installed name beats the record's, while the link from the record
    // stays.
    if (installed_name) row.text = *installed_name;
    return row;
}

// Takes the list by value because it is stripped and moved into the result. `entries` points into
// it, so the rows must be built before the list is changed.
modlists::PdfExportInput pdf_input(AppState& state, modlists::Modlist list) {
    modlists::PdfExportInput input;
    const auto installed = mods_snapshot(state);
    const auto entries = modlists::distinct_entries(list);
    std::vector<std::string> ids;
    for (const auto* entry : entries) ids.push_back(*modlists::mod_id_of(entry->modId));
    moddb::RecordMap records;
    std::string base;
    // Without a client the records stay empty and the export still works, with names from the
    // installed mods or plain ids.
    if (auto client = moddb_client(state)) {
        records = moddb::load_cached_mod_records(client.value()->cache_folder(), ids);
        base = client.value()->base_address();
    }
    for (const auto* entry : entries)
        input.rows.push_back(pdf_row(*entry, installed, records, base));
    // The configs travel apart from the list in the PDF's data.
    input.configs = modlists::modlist_configs(list);
    // Cleared after modlist_configs has read them. Configs can also sit on the single mods, so
    // those two fields are cleared as well; otherwise the same content would be in the data twice.
    list.configurations.reset();
    if (list.mods) {
        for (auto& mod : *list.mods) {
            mod.configurationFileName.reset();
            mod.configurationContent.reset();
        }
    }
    input.list = std::move(list);
    return input;
}

// The list is loaded before the extension is checked, so an unknown id is reported first, and
// nothing is written until both have passed.
Result<Ok, AppError> export_blocking(AppState& state, const std::string& id,
                                     const std::string& path, ExportFormat format) {
    auto stored = modlists::load_stored_list(manager_folder_path(state), id);
    if (!stored) return Err{AppError(stored.error())};
    const bool pdf = format == ExportFormat::Pdf;
    auto target = require_file_extension(path, {pdf ? "pdf" : "json"});
    if (!target) return Err{AppError(std::move(target).error())};
    if (!pdf) {
        const auto text = modlists::write_modlist_json(stored->list);
        if (auto written = atomic_write(fs::path(path), text); !written)
            return Err{AppError(
                fmt::format("Could not write {}: {}", path, system_words(written.error())))};
        return Ok{};
    }
    // The stored list is moved here, so it can't be used after this call.
    const auto bytes = modlists::render_modlist_pdf(pdf_input(state, std::move(stored->list)));
    if (auto written = atomic_write(fs::path(path), bytes); !written)
        return Err{AppError(written.error())};
    return Ok{};
}

Result<modlists::ModlistSummary, AppError> import_blocking(AppState& state, const std::string& path,
                                                           bool overwrite) {
    auto source = require_file_extension(path, {"json", "pdf"});
    if (!source) return Err{AppError(std::move(source).error())};
    auto list = modlists::load_saved_modlist_file(fs::path(path));
    if (!list) return Err{AppError(list.error())};
    // A list without a name takes that of its file: pack.json is imported as "pack".
    const auto name =
        modlists::trimmed_text(list->name).value_or(modlists::file_stem_text(fs::path(path)));
    const auto manager = manager_folder_path(state);
    // With `overwrite` false, a clash with a stored list is left for save_list_file to report, and
    // its error goes to the page.
    auto saved =
        modlists::save_list_file(manager, modlists::ModlistKind::Modlist, name, *list, overwrite);
    if (!saved) return Err{AppError(saved.error())};
    // Uses the id the save returned instead of working it out again from the name.
    auto summary = modlists::stored_list_summary(manager, saved.value());
    if (!summary) return Err{AppError(summary.error())};
    return std::move(summary).value();
}

}  // namespace

Result<Ok, AppError> export_modlist(std::shared_ptr<AppState> state, std::string id,
                                    std::string path, ExportFormat format) {
    // The lambda owns its arguments, because export_blocking takes them by reference and may run
    // after this function's own parameters are gone.
    return run_blocking([state = std::move(state), id = std::move(id), path = std::move(path),
                         format] { return export_blocking(*state, id, path, format); });
}

Result<modlists::ModlistSummary, AppError> import_modlist(std::shared_ptr<AppState> state,
                                                          std::string path, bool overwrite) {
    return run_blocking([state = std::move(state), path = std::move(path), overwrite] {
        return import_blocking(*state, path, overwrite);
    });
}

Command import_modlist_command() {
    return command("import_modlist",
                   " Copies a modlist file (JSON or a PDF from Tovrin) into `Modlists/`.",
                   Runs::task, log::Level::Info, state_param, path_arg<std::string>("path"),
                   arg<bool>("overwrite"), &import_modlist);
}

Command export_modlist_command() {
    return command("export_modlist",
                   " Writes a saved modlist to a file the user picked, as JSON or as a PDF that "
                   "2.3.0 can load.",
                   Runs::task, log::Level::Info, state_param, arg<std::string>("id"),
                   path_arg<std::string>("path"), arg<ExportFormat>("format"), &export_modlist);
}

}  // namespace tovrin::app
