/*
 * Answers lookups from the cache first and the network second. lookup_mods loads the cached
 * records, picks the ids that still need a request, fetches them on worker threads and lays the
 * replies over what the cache gave, so an id whose request fails keeps its older record. Record
 * maps are keyed by the lower-cased id, while requests and cache writes use the caller's spelling.
 * The workers share just an index counter and an answer list; cache writes and merging happen on
 * the calling thread after the workers are joined.
 */
#include "core/moddb/lookup.h"

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_set>

#include "core/moddb/cache.h"
#include "core/moddb/catalogue.h"
#include "core/text/ascii.h"

namespace tovrin::moddb {

namespace {

struct Answer {
    std::string mod_id;
    Result<std::optional<json::Json>, ModDbError> reply;
};

// Fetches every id with at most max_lookups_in_flight requests at once; answers in order of
// completion.
std::vector<Answer> fetch_all(const ModDbClient& client, const std::vector<std::string>& ids) {
    std::vector<Answer> answers;
    std::mutex answers_mutex;
    // Each fetch_add hands out an index once, so no position is fetched twice, and a worker stops
    // at its first index past the end. With 10 ids and 4 workers the counter ends at 14.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next.fetch_add(1); i < ids.size(); i = next.fetch_add(1)) {
            auto reply = fetch_mod(client, ids[i]);
            // Taken after the request has finished, so that requests can overlap; it guards only
            // the append.
            std::lock_guard lock(answers_mutex);
            answers.push_back(Answer{ids[i], std::move(reply)});
        }
    };
    std::vector<std::thread> workers;
    const std::size_t count = std::min(ids.size(), max_lookups_in_flight);
    for (std::size_t i = 0; i < count; ++i) workers.emplace_back(worker);
    // The workers use this function's locals by reference, so they must all end before it returns.
    for (auto& thread : workers) thread.join();
    return answers;
}

// Up to this many ids, opening each record file costs less than listing the folder.
constexpr std::size_t few_ids_to_open = 32;

// The names of the record files there are (none for a missing folder); nothing when the folder
// can't be listed, so that each file is tried.
std::optional<std::unordered_set<std::string>> record_file_names(const std::filesystem::path& cache_folder) {
    std::unordered_set<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(mod_records_folder(cache_folder), error);
    if (error) {
        // An empty set makes the caller skip every id, while nullopt makes it try each file; only
        // a missing folder proves that there are no records.
        if (error == std::errc::no_such_file_or_directory) return names;
        return std::nullopt;
    }
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) return std::nullopt;
        names.insert(it->path().filename().string());
    }
    // A failed increment turns the iterator into the end iterator, so the loop can stop before its
    // own check runs. Returning the partial set would hide records that exist.
    if (error) return std::nullopt;
    return names;
}

}  // namespace

RecordMap load_cached_mod_records(const std::filesystem::path& cache_folder,
                                  const std::vector<std::string>& mod_ids) {
    // A long list (a modlist of thousands of mods) mostly names mods never looked up: one
    // listing of the folder spares an open that fails for each of them.
    std::optional<std::unordered_set<std::string>> present;
    // 32 ids are opened one by one; 33 cause a listing. While `present` stays empty, no id is
    // skipped below.
    if (mod_ids.size() > few_ids_to_open) present = record_file_names(cache_folder);
    RecordMap records;
    for (const auto& id : mod_ids) {
        if (present && !present->contains(mod_record_file_name(id)))
            continue;
        if (auto record = read_stamped(cache_folder, id))
            records.insert_or_assign(ascii_lowercase(id), std::move(*record));
    }
    return records;
}

std::vector<std::string> select_mods_to_fetch(const std::vector<std::string>& mod_ids,
                                              const RecordMap& cached, double now_ms, bool force) {
    std::vector<std::string> chosen;
    std::set<std::string> seen;
    for (const auto& id : mod_ids) {
        const auto key = ascii_lowercase(id);
        // The key counts as seen whether or not it is then chosen, so of "Foo" and "foo" only
        // "Foo" is considered.
        if (!seen.insert(key).second) continue;
        if (!force) {
            const auto found = cached.find(key);
            if (found != cached.end() &&
                is_fresh(found->second.fetchedMs, now_ms, mod_record_max_age_ms))
                continue;
        }
        chosen.push_back(id);
    }
    return chosen;
}

LookupResult lookup_mods(const ModDbClient& client, const std::vector<std::string>& mod_ids,
                         bool force) {
    LookupResult result;
    const double now = client.now_ms();
    result.records = load_cached_mod_records(client.cache_folder(), mod_ids);
    if (client.offline()) return result;

    const auto chosen = select_mods_to_fetch(mod_ids, result.records, now, force);
    if (chosen.empty()) return result;
    auto answers = fetch_all(client, chosen);
    // Read once after all requests, so every record of this batch carries the same stamp, in the
    // cache and in the result.
    const double fetched_ms = client.now_ms();
    for (auto& answer : answers) {
        if (!answer.reply) {
            // Answers come in order of completion, so the error kept is the one that arrived
            // first, not that of the first id in the list.
            if (!result.error) result.error = answer.reply.error().message();
            continue;
        }
        auto& record = answer.reply.value();
        (void)write_cache_entry(client.cache_folder(), answer.mod_id, record, fetched_ms);
        // Must follow the cache write, because the record is moved from here. A successful reply
        // without a record is stored as JSON null and still counts as fetched.
        result.records.insert_or_assign(
            ascii_lowercase(answer.mod_id),
            Stamped<json::Json>{fetched_ms, record ? std::move(*record) : json::Json()});
        ++result.fetched;
    }
    return result;
}

SingleLookup lookup_mod(const ModDbClient& client, const std::string& mod_id, bool force) {
    auto result = lookup_mods(client, {mod_id}, force);
    SingleLookup single;
    single.error = std::move(result.error);
    const auto found = result.records.find(ascii_lowercase(mod_id));
    // Record and error can both be set: a failed refresh reports its error next to the older
    // cached record.
    if (found != result.records.end()) single.record = std::move(found->second);
    return single;
}

}  // namespace tovrin::moddb
