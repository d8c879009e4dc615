// `browse_thumbnails` and `browse_card_reports`.

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/commands/moddb/moddb_commands.h"
#include "app/state/moddb_client.h"
#include "app/state/vote_signals.h"
#include "core/moddb/thumbnails.h"

namespace tovrin::app {

// The optional inside the map keeps two cases apart: a mod that couldn't be looked up has no
// entry, a mod without a picture has an entry holding null. A caller must therefore test for the
// key before it reads the value.
Result<std::map<std::string, std::optional<std::string>>, AppError> browse_thumbnails(
    std::shared_ptr<AppState> state, std::vector<std::string> mod_ids) {
    auto client = moddb_client(*state);
    if (!client) return Err{AppError(std::move(client).error())};
    // The spelled-out return type converts what the core call gives into the command's Result, the
    // job as_app_error does in the other Mod DB commands.
    return run_blocking([client = client.value(), mod_ids = std::move(mod_ids)]()
                            -> Result<std::map<std::string, std::optional<std::string>>, AppError> {
        return moddb::browse_thumbnails(*client, mod_ids);
    });
}

Result<std::map<std::string, std::optional<moddb::CardReports>>, AppError> browse_card_reports(
    std::shared_ptr<AppState> state, std::vector<std::string> mod_ids) {
    auto client = moddb_client(*state);
    if (!client) return Err{AppError(std::move(client).error())};
    // Unlike the thumbnails task, this one also captures the shared state, which keeps it alive
    // for the vote signals loaded on the pool thread.
    return run_blocking([state, client = client.value(), mod_ids = std::move(mod_ids)]()
                            -> Result<std::map<std::string, std::optional<moddb::CardReports>>,
                                      AppError> {
        // The inner lambda only borrows the `state` held by the outer closure, so card_reports has
        // to call it before returning and must not keep it. No refresh flag is passed, whereas
        // browse_mods forwards the one from the page.
        return moddb::card_reports(*client, mod_ids, [&] { return load_vote_signals(*state); });
    });
}

Command browse_thumbnails_command() {
    return command(
        "browse_thumbnails",
        " The Mod DB's own card thumbnails for browser cards, by lower-case mod id. The "
        "catalogue's\n `logo` is often a different picture; this looks up each mod's `logofiledb` "
        "(cached for a\n week). Mods that couldn't be looked up are left out; `null` = the mod has "
        "no picture.",
        Runs::task, log::Level::Debug, state_param, arg<std::vector<std::string>>("mod_ids"),
        &browse_thumbnails);
}

Command browse_card_reports_command() {
    return command(
        "browse_card_reports",
        " Player reports on the newest release of each browser card's mod, by lower-case mod id. "
        "Mods\n whose newest release isn't known are left out; `null` = nobody reported on that "
        "release yet.",
        Runs::task, log::Level::Debug, state_param, arg<std::vector<std::string>>("mod_ids"),
        &browse_card_reports);
}

}  // namespace tovrin::app
