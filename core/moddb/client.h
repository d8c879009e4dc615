// ModDbClient: the one object through which the manager talks to the Mod DB's JSON interface —
// its base address, its HTTP client, the folders under the manager folder that the cache, the
// mod library and downloads use, the offline flag, and the in-memory catalogues with the refresh
// lock — and the three requests (one mod, the catalogue, the game versions).
//
// One client per manager folder, shared by every command task through a shared_ptr; all members
// are safe to use from many threads at once. The catalogue slot and the game-version map each
// have their own mutex, held only to read or replace an entry; the refresh lock is held across a
// whole catalogue refresh (catalogue.h). The requests block the calling thread; none of them looks
// at the offline flag (callers decide about offline mode before they send). Nothing is created on
// disk at construction.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/http/http_client.h"
#include "core/json/json.h"
#include "core/moddb/model.h"
#include "core/moddb/moddb_error.h"
#include "core/moddb/thumbnail_memory.h"
#include "core/result.h"

namespace tovrin::moddb {

// The wall clock in Unix milliseconds (0 before 1970). Tests give the client a clock of their own.
using Clock = std::function<double()>;
double system_now_ms();

// Largest JSON reply held in memory.
inline constexpr std::size_t max_reply_bytes = std::size_t{64} << 20;

struct ModDbClientSetup {
    std::string base_address;  // the site's address; trailing "/" removed
    std::filesystem::path manager_dir;
    std::string user_agent;    // "Tovrin/3.0.2"
    std::chrono::milliseconds connect_timeout{std::chrono::seconds(10)};
    // Longest wait for the next piece of a reply; there is no limit on a whole request.
    std::chrono::milliseconds read_timeout{std::chrono::seconds(30)};
    Clock clock;               // empty: system_now_ms
    bool offline = false;
};

// The redirect rule of every Mod DB request and download: at most ten addresses in a chain
// ("too many redirects"), https followed, plain http refused ("refused a redirect to an insecure
// (http) address") except to a loopback host when the base address itself is loopback http (a
// local fake Mod DB).
struct RedirectRule {
    int max_addresses = 10;
    bool allow_loopback_http = false;
};
RedirectRule moddb_redirect_rule(std::string_view base_address);

// The request options of a Mod DB client built from `setup`.
http::RequestOptions moddb_request_options(const ModDbClientSetup& setup);

using CatalogueList = std::shared_ptr<const std::vector<ModDbListEntry>>;
using ModIdSet = std::shared_ptr<const std::unordered_set<std::uint32_t>>;

// A catalogue as delivered: the shared list and when it was fetched.
struct Catalogue {
    CatalogueList entries;
    double fetchedMs = 0;
};

// The mods of one game version in memory, and when they were put there.
struct GameVersionMods {
    ModIdSet ids;
    double storedMs = 0;
};

class ModDbClient {
public:
    // Fails with the Network error when the HTTP client cannot be built.
    static Result<std::shared_ptr<ModDbClient>, ModDbError> create(ModDbClientSetup setup);

    const std::string& base_address() const { return base_address_; }
    const http::HttpClient& http() const { return http_; }
    const std::filesystem::path& cache_folder() const { return cache_folder_; }
    const std::filesystem::path& library_folder() const { return library_folder_; }
    const std::filesystem::path& downloads_folder() const { return downloads_folder_; }

    bool offline() const { return offline_.load(); }
    void set_offline(bool offline) { offline_.store(offline); }
    double now_ms() const { return clock_(); }

    std::optional<Catalogue> catalogue_copy() const;
    void store_catalogue(Catalogue catalogue);
    std::optional<GameVersionMods> game_version_mods(const std::string& key) const;
    void store_game_version_mods(const std::string& key, GameVersionMods mods);
    // Empties the catalogue slot and the game-version map.
    void clear_memory();

    // Held by whoever refreshes a catalogue (the whole one or one game version's).
    std::mutex& refresh_lock() const { return refresh_lock_; }

    // The number of this client's next download (0 first); each call takes a new one.
    std::uint64_t take_download_number() const { return download_counter_.fetch_add(1); }

    // The card thumbnails learned while this client lives (thumbnails.h).
    ThumbnailMemory& thumbnail_memory() const { return thumbnail_memory_; }

private:
    ModDbClient(ModDbClientSetup setup, http::HttpClient http);

    std::string base_address_;
    http::HttpClient http_;
    std::filesystem::path cache_folder_;
    std::filesystem::path library_folder_;
    std::filesystem::path downloads_folder_;
    Clock clock_;
    std::atomic<bool> offline_;

    mutable std::mutex catalogue_mutex_;
    std::optional<Catalogue> catalogue_;
    mutable std::mutex game_versions_mutex_;
    std::map<std::string, GameVersionMods> game_versions_;
    mutable std::mutex refresh_lock_;
    mutable std::atomic<std::uint64_t> download_counter_{0};
    mutable ThumbnailMemory thumbnail_memory_;
};

// The body of a GET as UTF-8 text (decoded by the charset the reply declares, UTF-8 by default,
// invalid sequences replaced); a transport failure or a status from 400 to 599 is Network.
Result<std::string, ModDbError> send_get(const ModDbClient& client, std::string_view address);

// One mod's `mod` object; nothing when the Mod DB says it does not know the mod (the reply's own
// `statuscode` 404, or a reply without a `mod` object). Any other `statuscode` than 200 is
// Unexpected; an HTTP status from 400 to 599 (404 included) is Network.
Result<std::optional<json::Json>, ModDbError> fetch_mod(const ModDbClient& client,
                                                        std::string_view mod_id);

// The catalogue items in the Mod DB's order, of one game version when `game_version_id` is
// given, converted as they are read (read_list_entry; items that do not convert are left out).
// A reply without a `mods` array is Unexpected ("the reply has no mods list").
Result<std::vector<ModDbListEntry>, ModDbError> fetch_catalogue(
    const ModDbClient& client, const std::optional<std::string>& game_version_id);

// The game versions the Mod DB knows, oldest first as it sends them. A reply without a
// `gameversions` array is Unexpected ("the reply has no gameversions list").
Result<std::vector<NamedTag>, ModDbError> fetch_game_versions(const ModDbClient& client);

// The value's UTF-8 bytes with everything but A-Z, a-z, 0-9 and "-._~" percent-encoded.
std::string encode_url_component(std::string_view text);

}  // namespace tovrin::moddb
