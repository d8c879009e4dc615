// Browsing the catalogue: the work behind the command `browse_mods`, narrowed to one game version
// when asked, with the installed mods and favourites marked and, for "Suggested for you", the
// community suggestions.
//
// Blocking; any thread. It reads the client's catalogue and game-version memory and may refresh
// them (catalogue.h); the community data comes through the caller's loader. The lower-cased texts
// of a catalogue copy are made on its first browse and shared by every later browse of that copy.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/cloud/vote_signals.h"
#include "core/moddb/browse.h"
#include "core/moddb/client.h"
#include "core/result.h"

namespace tovrin::moddb {

struct BrowseArguments {
    BrowseQuery query;
    bool refresh = false;
    std::optional<std::string> gameVersion;
};

// What the application state gives a browse.
struct BrowseSources {
    std::vector<std::string> installed_mod_ids;  // the modId of every installed mod, cache order
    std::vector<std::string> favourites;         // the settings' favouriteMods
    std::function<cloud::VoteSignalsLoad()> load_vote_signals;  // only called for `suggested`
};

// The page, or the error's text ("Offline mode is on. …", "Unknown game version {}.", …).
Result<BrowsePage, std::string> browse_mods(ModDbClient& client, const BrowseArguments& arguments,
                                            const BrowseSources& sources);

// The shared lower-cased texts of a catalogue copy, made once per copy.
std::shared_ptr<const BrowseTexts> browse_texts_for(const CatalogueList& catalogue);

}  // namespace tovrin::moddb
