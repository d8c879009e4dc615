/*
 * Turns the parameters of a database read into a ReadQuery or an error text, then applies such a
 * query to a JSON value. Parsing does the checking: the answering step reports no errors and
 * relies on the combinations that parsing lets through. An ordered query first tries a shortcut
 * that walks the stored key order and stops at the limit; queries the shortcut declines are
 * filtered, sorted and cut in full. No state is kept between calls.
 */
#include "tools/devtool/fakes/fake_cloud_query.h"

#include <algorithm>
#include <optional>
#include <cstdint>
#include <vector>

#include "core/cloud/store/cloud_keys.h"

namespace tovrin::devtool {

namespace {

// The pointer leads into `params` and is valid only while that map lives unchanged; null means the
// parameter is absent, which differs from present but empty.
const std::string* find(const std::multimap<std::string, std::string>& params, const char* name) {
    const auto it = params.find(name);
    return it == params.end() ? nullptr : &it->second;
}

// A bound given as JSON: with "$key" it must be a JSON text.
std::variant<std::optional<std::string>, std::string> key_bound(
    const std::multimap<std::string, std::string>& params, const char* name) {
    const auto* text = find(params, name);
    if (text == nullptr) return std::optional<std::string>{};
    const auto value = Json::parse(*text, nullptr, false);
    // Parsing without exceptions gives a discarded value for bad text, so startAt=abc ends here,
    // while startAt=5 or null parses and gets the next message. Only a quoted "5" passes, as the
    // key 5.
    if (value.is_discarded() || value.is_object() || value.is_array())
        return std::string(name) + " must be a valid JSON primitive";
    if (!value.is_string())
        return std::string("When using orderBy:\"$key\", the values of startAt, startAfter, endAt, "
                           "endBefore and equalTo must be strings");
    return std::optional<std::string>(value.get<std::string>());
}

std::variant<std::optional<std::size_t>, std::string> limit(
    const std::multimap<std::string, std::string>& params, const char* name) {
    const auto* text = find(params, name);
    if (text == nullptr) return std::optional<std::size_t>{};
    const auto value = Json::parse(*text, nullptr, false);
    // A quoted "3" and 3.0 are refused as well as 0 and -1, since neither is a JSON integer. A
    // number above the signed 64-bit range turns negative in this conversion and is refused too.
    if (!value.is_number_integer() || value.get<std::int64_t>() <= 0)
        return std::string(name) + " must be a positive integer";
    return std::optional<std::size_t>(value.get<std::size_t>());
}

}  // namespace

// The checks run in a fixed order and the first failure is the one answered, so moving a check
// changes which text a request with several mistakes gets.
std::variant<ReadQuery, std::string> parse_read_query(
    const std::multimap<std::string, std::string>& params) {
    ReadQuery query;
    // endBefore and equalTo are listed although they are refused further down: without orderBy, or
    // beside shallow, they must still give the errors for those cases.
    static constexpr const char* constraints[] = {"startAt", "startAfter", "endAt", "endBefore",
                                                  "equalTo", "limitToFirst", "limitToLast"};
    const bool constrained = std::any_of(std::begin(constraints), std::end(constraints),
                                         [&](const char* name) { return params.count(name) > 0; });
    const auto* order = find(params, "orderBy");
    if (const auto* shallow = find(params, "shallow")) {
        // Presence alone counts, so shallow=false beside orderBy is refused too. On its own,
        // shallow=false leaves a plain query.
        if (order != nullptr || constrained)
            return std::string("Mixing 'shallow' and querying parameters is not supported");
        if (*shallow != "true" && *shallow != "false")
            return std::string("shallow must be true or false");
        query.shallow = *shallow == "true";
        return query;
    }
    if (order == nullptr) {
        if (constrained) return std::string("orderBy must be defined when other query parameters are defined");
        return query;
    }
    const auto by = Json::parse(*order, nullptr, false);
    // The value has to carry its JSON quotes: orderBy="$key" passes, a bare $key doesn't parse and
    // is refused here.
    if (!by.is_string()) return std::string("orderBy must be a valid JSON encoded path");
    if (by.get<std::string>() != "$key")
        return std::string("Index not defined, add \".indexOn\": \"") + by.get<std::string>() +
               "\", for path \"/\", to the rules";
    if (params.count("endBefore") > 0 || params.count("equalTo") > 0)
        return std::string("endBefore and equalTo are not served by this fake");
    query.ordered = true;
    if (params.count("startAt") > 0 && params.count("startAfter") > 0)
        return std::string("startAt and startAfter cannot both be specified");
    if (params.count("limitToFirst") > 0 && params.count("limitToLast") > 0)
        return std::string("Only one of limitToFirst and limitToLast may be specified");
    // Both helpers return an error text or nothing; an absent parameter is no error and leaves the
    // field empty.
    const auto bound = [&](const char* name, std::optional<std::string>& into) -> std::optional<std::string> {
        auto read = key_bound(params, name);
        if (auto* error = std::get_if<std::string>(&read)) return *error;
        into = std::get<std::optional<std::string>>(read);
        return std::nullopt;
    };
    const auto count = [&](const char* name, std::optional<std::size_t>& into) -> std::optional<std::string> {
        auto read = limit(params, name);
        if (auto* error = std::get_if<std::string>(&read)) return *error;
        into = std::get<std::optional<std::size_t>>(read);
        return std::nullopt;
    };
    if (auto e = bound("startAt", query.start_at)) return *e;
    if (auto e = bound("startAfter", query.start_after)) return *e;
    if (auto e = bound("endAt", query.end_at)) return *e;
    if (auto e = count("limitToFirst", query.limit_to_first)) return *e;
    if (auto e = count("limitToLast", query.limit_to_last)) return *e;
    return query;
}

namespace {

// Integer keys sort before every other key, the empty one included.
bool integer_key(std::string_view key) { return cloud::database_key_before(key, ""); }

// The common query of a page (the first N children from a text key on) answered without going
// through every child: the children keep their keys in byte order, which is the database's order
// for keys that are no integer; the integer keys, which come first, lie among those that start
// with "-" or a digit. None for the other queries.
std::optional<Json> first_page(const Json& value, const ReadQuery& query) {
    // Parsing lets only one of the two starts through, so a single pointer to the range's
    // beginning is enough.
    const auto& start = query.start_at ? query.start_at : query.start_after;
    // An integer bound would cut inside the integer keys, whose order by value differs from the
    // stored byte order, and a last-N limit needs the end of the range. Both go to the full sort.
    if (query.limit_to_last || (start && integer_key(*start)) ||
        (query.end_at && integer_key(*query.end_at)))
        return std::nullopt;
    const auto& children = value.get_ref<const Json::object_t&>();
    // Without a limit the cap is the number of children, which the loops can't exceed.
    const std::size_t limit = query.limit_to_first.value_or(children.size());
    Json out = Json::object();
    if (!start) {
        std::vector<std::string_view> integers;
        // In byte order "-" comes before the digits and ":" directly after "9", so this range
        // holds every key that can be an integer. It also holds keys such as "-abc" or "1x", hence
        // the test on each.
        for (auto it = children.lower_bound("-"); it != children.end() && it->first < ":"; ++it)
            if (integer_key(it->first)) integers.push_back(it->first);
        // Bytes put "10" before "9", values the other way round; with limitToFirst=1 the sort
        // makes 9 the one chosen.
        std::sort(integers.begin(), integers.end(), cloud::database_key_before);
        for (const auto key : integers) {
            if (out.size() >= limit) return out;
            out[std::string(key)] = children.find(std::string(key))->second;
        }
    }
    // startAt includes its own key, startAfter begins behind it: from "b" among a, b, c the first
    // gives b and c, the second only c.
    auto it = !start ? children.begin()
              : query.start_at ? children.lower_bound(*start)
                               : children.upper_bound(*start);
    for (; it != children.end() && out.size() < limit; ++it) {
        // Integer keys are either in the result already or, with a text start, lie before the
        // range.
        if (integer_key(it->first)) continue;
        // Only text keys get here and they come in byte order, so the first one past the end
        // finishes the walk.
        if (query.end_at && *query.end_at < it->first) break;
        out[it->first] = it->second;
    }
    return out;
}

}  // namespace

// The order of keys decides which children are chosen, not how they are laid out: the result is an
// object that keeps its own key order.
Json answer_query(const Json& value, const ReadQuery& query) {
    if (query.plain()) return value;
    if (query.shallow) {
        if (!value.is_object()) return value;
        Json keys = Json::object();
        for (const auto& [key, child] : value.items())
            keys[key] = child.is_object() ? Json(true) : child;
        return keys;
    }
    // This must come before the shortcut, which takes the value as an object without checking.
    if (!value.is_object()) return nullptr;
    if (auto page = first_page(value, query)) return std::move(*page);
    using Child = std::pair<std::string_view, const Json*>;
    std::vector<Child> children;
    children.reserve(value.size());
    for (const auto& [key, child] : value.items()) {
        // Both startAt and endAt keep a child whose key equals the bound; startAfter drops it,
        // because a key isn't before itself.
        if (query.start_at && cloud::database_key_before(key, *query.start_at)) continue;
        if (query.start_after && !cloud::database_key_before(*query.start_after, key)) continue;
        if (query.end_at && cloud::database_key_before(*query.end_at, key)) continue;
        // The view and the pointer borrow from `value`, so children are copied only once they have
        // made it into the range.
        children.emplace_back(key, &child);
    }
    std::sort(children.begin(), children.end(),
              [](const Child& a, const Child& b) { return cloud::database_key_before(a.first, b.first); });
    auto first = children.begin();
    auto last = children.end();
    // The size tests keep both iterators inside the vector, and parsing allows only one of the
    // limits. Of five children, limitToFirst=2 keeps positions 0 and 1, limitToLast=2 positions 3
    // and 4.
    if (query.limit_to_first && children.size() > *query.limit_to_first)
        last = first + static_cast<std::ptrdiff_t>(*query.limit_to_first);
    if (query.limit_to_last && children.size() > *query.limit_to_last)
        first = last - static_cast<std::ptrdiff_t>(*query.limit_to_last);
    // An existing object answers an object, also when no child matches.
    Json out = Json::object();
    for (auto it = first; it != last; ++it) out[std::string(it->first)] = *it->second;
    return out;
}

}  // namespace tovrin::devtool
