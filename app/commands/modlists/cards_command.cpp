/*
 * Builds one card per requested mod id, in request order, from Mod DB records, the installed mods
 * and the versions in the library folder. Records and installed mods are each read once before the
 * loop, which matches them to the ids without regard to ASCII case. A mod that a source doesn't
 * know still gets its card, with that source's fields left at their defaults.
 */
#include <utility>

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/commands/modlists/modlist_commands.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/state/moddb_client.h"
#include "core/moddb/lookup.h"
#include "core/moddb/mod_details.h"
#include "core/moddb/records.h"
#include "core/text/ascii.h"

namespace tovrin::app {

namespace {

void fill_from_record(ModlistModCard& card, const moddb::Stamped<json::Json>& record,
                      std::string_view base_address) {
    // A record holding null says that the mod isn't on the Mod DB. That differs from having no
    // record, where this function isn't called and notOnModDb keeps its default.
    if (record.data.is_null()) {
        card.notOnModDb = true;
        return;
    }
    const auto info = moddb::read_mod_info(card.modId, record.data, std::nullopt, false,
                                           record.fetchedMs, base_address);
    card.name = info.name;
    card.author = info.author;
    card.side = info.side;
    card.logoUrl = info.logoUrl;
    card.pageUrl = info.pageUrl;
    card.downloads = info.downloads;
}

std::optional<std::string> installed_version(const std::vector<mods::InstalledMod>& installed,
                                             std::string_view mod_id) {
    // The first match decides; no match gives nullopt, which the card carries as not installed.
    for (const auto& mod : installed) {
        if (equals_ignoring_ascii_case(mod.modId, mod_id)) return mod.version;
    }
    return std::nullopt;
}

}  // namespace

Result<std::vector<ModlistModCard>, AppError> modlist_mod_cards(std::shared_ptr<AppState> state,
                                                                std::vector<std::string> mod_ids,
                                                                bool refresh) {
    auto client = moddb_client(*state);
    // The client is needed even without a refresh, since it supplies the cache folder, the library
    // folder and the base address.
    if (!client) return Err{AppError(std::move(client).error())};
    const auto& moddb = *client.value();
    const auto records = refresh ? moddb::lookup_mods(moddb, mod_ids, false).records
                                 : moddb::load_cached_mod_records(moddb.cache_folder(), mod_ids);
    // The Library column compares with the installed mods; after a folder or profile change the
    // cache is empty until the next scan, and an empty cache would call every mod not installed.
    if (mods_snapshot(*state).empty()) {
        (void)run_blocking([&state] { (void)refresh_mods_cache(*state); });
    }
    // Read again because the scan above may have filled the cache, and held as one snapshot for
    // all cards. If it is still empty, no card gets an installed version.
    const auto installed = mods_snapshot(*state);
    std::vector<ModlistModCard> cards;
    cards.reserve(mod_ids.size());
    for (const auto& id : mod_ids) {
        ModlistModCard card;
        // Set before fill_from_record, which hands card.modId to read_mod_info.
        card.modId = id;
        if (const auto record = records.find(ascii_lowercase(id)); record != records.end())
            fill_from_record(card, record->second, moddb.base_address());
        card.installedVersion = installed_version(installed, id);
        // Doesn't depend on a record, so a mod without Mod DB data can still show its library
        // versions.
        for (const auto& cached : moddb::list_cached_versions(moddb.library_folder(), id))
            card.libraryVersions.push_back(cached.version);
        cards.push_back(std::move(card));
    }
    return cards;
}

Command modlist_mod_cards_command() {
    return command("modlist_mod_cards",
                   " Mod DB info (names, logos, downloads) and library versions for a modlist's "
                   "mods. Uses the\n Mod DB cache; `refresh` asks the Mod DB for anything stale "
                   "(unless offline).",
                   Runs::task, log::Level::Debug, state_param,
                   arg<std::vector<std::string>>("mod_ids"), arg<bool>("refresh"),
                   &modlist_mod_cards);
}

}  // namespace tovrin::app
