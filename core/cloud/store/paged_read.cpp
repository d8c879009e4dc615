/*
 * Walks through a collection page by page, adapting the page size to what fits under the byte cap.
 * read_in_pages keeps a cursor, the last key dealt with, and a count, the children to ask for
 * next. A reply over the cap halves the count, and a page that was taken doubles it up to the
 * limit. When even one child is too large, the sorted list from collection_keys tells which key to
 * step over.
 */
#include "core/cloud/store/paged_read.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "core/cloud/store/cloud_keys.h"

namespace tovrin::cloud {

namespace {

std::optional<CloudError> status_error(const CloudReply& reply, const PageLimits& limits) {
    return limits.check_status ? limits.check_status(reply) : check_status(reply, limits.context);
}

// The collection's keys in key order, from a shallow read (each child as `true`).
Result<std::vector<std::string>, CloudError> collection_keys(const CloudStore& store,
                                                             const std::string& segment,
                                                             const PageLimits& limits) {
    auto reply = query_get(store, {segment}, "shallow=true", limits.keys_bytes);
    if (!reply) return Err{std::move(reply).error()};
    if (auto refused = status_error(*reply, limits)) return Err{std::move(*refused)};
    auto document = parse_reply_document(reply->body);
    if (!document) return Err{std::move(document).error()};
    std::vector<std::string> keys;
    const json::Value root = document->root();
    keys.reserve(root.size());
    for (const auto member : root.members()) keys.emplace_back(member.key());
    // The upper_bound search in read_in_pages needs the keys sorted by this same comparison.
    std::sort(keys.begin(), keys.end(), database_key_before);
    return keys;
}

std::string page_query(std::size_t count, const std::optional<std::string>& cursor) {
    // With a count of 1000 this gives orderBy=%22%24key%22&limitToFirst=1000.
    auto query = fmt::format("orderBy={}&limitToFirst={}", query_text("$key"), count);
    if (cursor) query += "&startAfter=" + query_text(*cursor);
    return query;
}

}  // namespace

Result<bool, CloudError> read_in_pages(const CloudStore& store, const std::string& segment,
                                       const PageLimits& limits, const PageTaker& take) {
    std::optional<std::string> cursor;
    std::optional<std::vector<std::string>> keys;  // read only when a child must be skipped
    std::size_t count = limits.records;
    for (;;) {
        auto reply = query_get(store, {segment}, page_query(count, cursor), limits.bytes);
        // Unexpected is what a reply over the cap gives here; every other failure ends the read.
        const bool too_large = !reply && reply.error().kind == CloudErrorKind::Unexpected;
        if (too_large && count > 1) {
            // From 1000 the count goes 500, 250, 125, 62, 31, 15, 7, 3, 1, with the cursor left
            // where it is.
            count /= 2;
            continue;
        }
        if (too_large) {
            // The key list is fetched at the first oversized child and kept for later ones.
            if (!keys) {
                auto read = collection_keys(store, segment, limits);
                if (!read) return Err{std::move(read).error()};
                keys = std::move(read).value();
            }
            // The first key after the cursor is the child that didn't fit; without a cursor it is
            // the first key of all.
            const auto next = cursor ? std::upper_bound(keys->begin(), keys->end(), *cursor,
                                                        database_key_before)
                                     : keys->begin();
            if (next == keys->end()) return true;
            cursor = *next;  // the page size grows back from one as pages succeed
            continue;
        }
        if (!reply) return Err{std::move(reply).error()};
        // A cursor is set once a page was taken or a child skipped, so a 404 after that counts as
        // the end and not as an absent collection.
        if (reply->status == 404) return cursor.has_value();
        if (auto refused = status_error(*reply, limits)) return Err{std::move(*refused)};
        auto page_keys = take(std::move(reply->body));
        if (!page_keys) return Err{std::move(page_keys).error()};
        std::optional<std::string> last;
        for (auto& key : *page_keys)
            if (!last || database_key_before(*last, key)) last = std::move(key);
        // A page shorter than asked for is the last one. A greatest key that isn't beyond the
        // cursor also ends the read, since going on would ask for the same page forever.
        if (page_keys->size() < count || !last || (cursor && !database_key_before(*cursor, *last)))
            return true;
        cursor = std::move(last);
        count = std::min(limits.records, count * 2);
    }
}

}  // namespace tovrin::cloud
