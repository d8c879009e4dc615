/*
 * Answers which logo link belongs to each mod id, trying the remembered links first, then cached
 * mod records, then requests to the Mod DB. The first two steps run under the map's mutex, which
 * is released while worker threads fetch the rest and taken again to store the results. New links
 * go to memory and the cache, while failures are only noted in memory, to hold back repeated
 * requests.
 */
#include "core/moddb/thumbnails.h"

#include <atomic>
#include <thread>

#include "core/describe/json.h"
#include "core/moddb/cache.h"
#include "core/moddb/lookup.h"
#include "core/moddb/records.h"
#include "core/text/ascii.h"

namespace tovrin::moddb {

namespace {

// The reply has three outcomes: an error, a success without data, and a success with a mod's JSON.
struct ThumbAnswer {
    std::string key;
    Result<std::optional<json::Json>, ModDbError> reply;
};

// Answers come in order of completion, not of the keys, so each carries its key.
std::vector<ThumbAnswer> fetch_all(const ModDbClient& client, const std::vector<std::string>& keys) {
    std::vector<ThumbAnswer> answers;
    std::mutex answers_mutex;
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // fetch_add hands each index to exactly one worker, so no key is fetched twice.
        for (std::size_t i = next.fetch_add(1); i < keys.size(); i = next.fetch_add(1)) {
            auto reply = fetch_mod(client, keys[i]);
            // Locked only after the request is done, so workers do not wait for each other's
            // network time.
            std::lock_guard lock(answers_mutex);
            answers.push_back(ThumbAnswer{keys[i], std::move(reply)});
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < std::min(keys.size(), max_lookups_in_flight); ++i)
        workers.emplace_back(worker);
    // The workers use this function's locals by reference, so they must end before it returns.
    for (auto& thread : workers) thread.join();
    return answers;
}

std::optional<std::string> logo_of(const json::Json& data, std::string_view base) {
    if (!data.is_object()) return std::nullopt;
    return mod_logo_url(data, base);
}

// Called with the map's mutex held, which fits the lock order.
bool failed_recently(ThumbnailMemory& memory, const std::string& key, double start) {
    std::lock_guard lock(memory.failures_mutex);
    const auto found = memory.failures.find(key);
    return found != memory.failures.end() && start - found->second <= thumb_retry_pause_ms;
}

}  // namespace

// Keys in the reply are lower-case. An empty value means no logo is known or a request failed
// recently; a missing key means the link could not be fetched in this call, be it offline or by
// failure.
ThumbnailReply browse_thumbnails(const ModDbClient& client, const std::vector<std::string>& mod_ids) {
    ThumbnailMemory& memory = client.thumbnail_memory();
    const double start = client.now_ms();
    ThumbnailReply reply;
    std::vector<std::string> to_fetch;
    bool changed = false;
    {
        std::lock_guard lock(memory.map_mutex);
        if (!memory.map) {
            auto stored = read_thumbnails_cache(client.cache_folder());
            memory.map = stored ? std::move(stored->data) : ThumbMap{};
        }
        for (const auto& id : mod_ids) {
            const std::string key = ascii_lowercase(id);
            // Ids that differ only in ASCII case, such as "Foo" and "foo", share one key and are
            // handled once.
            if (reply.contains(key)) continue;
            // An entry stamped later than now, as after the clock was set back, counts as stale;
            // otherwise it could outlive its keeping time.
            if (const auto thumb = memory.map->find(key);
                thumb != memory.map->end() && start >= thumb->second.at &&
                start - thumb->second.at <= thumb_keep_ms) {
                reply.emplace(key, thumb->second.url);
                continue;
            }
            if (auto record = read_stamped(client.cache_folder(), key); record && !record->data.is_null()) {
                auto url = logo_of(record->data, client.base_address());
                memory.map->insert_or_assign(key, Thumb{url, start});
                reply.emplace(key, std::move(url));
                changed = true;
                continue;
            }
            // The placeholder makes a repeated id count as seen, so it is queued once. It stays
            // only for recent failures; keys to be fetched lose it after the loop.
            reply.emplace(key, std::nullopt);
            if (!failed_recently(memory, key, start)) to_fetch.push_back(key);
        }
    }
    for (const auto& key : to_fetch) reply.erase(key);

    if (!to_fetch.empty() && !client.offline()) {
        auto answers = fetch_all(client, to_fetch);
        const double done = client.now_ms();
        std::lock_guard lock(memory.map_mutex);
        {
            // Taken inside the map's mutex, in the same order as in the loop above.
            std::lock_guard failures(memory.failures_mutex);
            for (const auto& answer : answers)
                if (!answer.reply) memory.failures.insert_or_assign(answer.key, done);
        }
        for (auto& answer : answers) {
            if (!answer.reply) continue;
            const auto& data = answer.reply.value();
            (void)write_cache_entry(client.cache_folder(), answer.key, data, done);
            // A success without a logo is remembered as an empty link, so the mod is not asked for
            // again until the entry expires.
            auto url = data ? logo_of(*data, client.base_address()) : std::nullopt;
            memory.map->insert_or_assign(answer.key, Thumb{url, done});
            reply.insert_or_assign(answer.key, std::move(url));
            changed = true;
        }
    }
    if (changed) {
        // The lock keeps other calls from changing the map while it is turned into JSON.
        std::lock_guard lock(memory.map_mutex);
        (void)write_keyed_cache(client.cache_folder(), thumbnails_key, to_json(*memory.map), start);
    }
    return reply;
}

}  // namespace tovrin::moddb
