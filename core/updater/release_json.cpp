#include "core/updater/release_json.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tovrin::updater {

namespace {

using nlohmann::json;

// Where a key was given twice: the labels from the top, "[]" for an array element, then the key.
using KeyPath = std::vector<std::string>;

// Records every key that occurs twice in one object while nlohmann builds the document (which
// keeps the later value).
class DuplicateKeyTracker {
public:
    bool operator()(int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                frames_.push_back({true, {}, {}});
                break;
            case json::parse_event_t::array_start:
                frames_.push_back({false, {}, {}});
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!frames_.empty()) frames_.pop_back();
                break;
            case json::parse_event_t::key:
                on_key(parsed.get<std::string>());
                break;
            case json::parse_event_t::value:
                break;
        }
        return true;
    }

    std::vector<KeyPath> duplicates;

private:
    struct Frame {
        bool is_object;
        std::set<std::string> keys;
        std::string current_key;
    };

    void on_key(std::string key) {
        if (frames_.empty()) return;
        auto& top = frames_.back();
        top.current_key = key;
        if (top.keys.insert(key).second) return;
        KeyPath path;
        for (std::size_t i = 0; i + 1 < frames_.size(); ++i)
            path.push_back(frames_[i].is_object ? frames_[i].current_key : "[]");
        path.push_back(std::move(key));
        duplicates.push_back(std::move(path));
    }

    std::vector<Frame> frames_;
};

struct Parsed {
    json document;
    std::vector<KeyPath> duplicates;
};

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is the readable
// part.
std::string readable_parse_error(const char* what) {
    std::string_view text(what);
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return std::string(text);
}

Result<Parsed, std::string> parse_tracking_duplicates(std::string_view text) {
    DuplicateKeyTracker tracker;
    try {
        json document = json::parse(text.begin(), text.end(), std::ref(tracker), true, false);
        return Parsed{std::move(document), std::move(tracker.duplicates)};
    } catch (const json::exception& e) {
        return Err{readable_parse_error(e.what())};
    }
}

// The first duplicate whose path matches `pattern` ("*" matches any label) and ends in one of
// `fields`.
std::optional<std::string> duplicated_field(const std::vector<KeyPath>& duplicates,
                                            const KeyPath& pattern,
                                            std::initializer_list<std::string_view> fields) {
    for (const auto& path : duplicates) {
        if (path.size() != pattern.size() + 1) continue;
        bool matches = true;
        for (std::size_t i = 0; i < pattern.size() && matches; ++i)
            matches = pattern[i] == "*" || pattern[i] == path[i];
        if (matches && std::find(fields.begin(), fields.end(), path.back()) != fields.end())
            return path.back();
    }
    return std::nullopt;
}

// Member readers: an error text when the member has the wrong type (or is missing and required).
std::optional<std::string> read_text(const json& object, const char* key, std::string& out,
                                     std::string_view where) {
    const auto it = object.find(key);
    if (it == object.end()) return fmt::format("{} has no `{}`", where, key);
    if (!it->is_string()) return fmt::format("`{}` of {} is not a string", key, where);
    out = it->get<std::string>();
    return std::nullopt;
}

std::optional<std::string> read_optional_text(const json& object, const char* key,
                                              std::optional<std::string>& out,
                                              std::string_view where) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) return fmt::format("`{}` of {} is not a string or null", key, where);
    out = it->get<std::string>();
    return std::nullopt;
}

std::optional<std::string> read_flag(const json& object, const char* key, bool& out,
                                     std::string_view where) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (!it->is_boolean()) return fmt::format("`{}` of {} is not a boolean", key, where);
    out = it->get<bool>();
    return std::nullopt;
}

Result<GhAsset, std::string> read_asset(const json& value, std::string_view where) {
    if (!value.is_object()) return Err{fmt::format("{} is not an object", where)};
    GhAsset asset;
    if (auto e = read_text(value, "name", asset.name, where)) return Err{std::move(*e)};
    if (auto e = read_text(value, "browser_download_url", asset.browser_download_url, where))
        return Err{std::move(*e)};
    return asset;
}

Result<GhRelease, std::string> read_release(const json& value, std::size_t index) {
    const auto where = fmt::format("release {}", index + 1);
    if (!value.is_object()) return Err{fmt::format("{} is not an object", where)};
    GhRelease release;
    if (auto e = read_text(value, "tag_name", release.tag_name, where)) return Err{std::move(*e)};
    if (auto e = read_flag(value, "draft", release.draft, where)) return Err{std::move(*e)};
    if (auto e = read_flag(value, "prerelease", release.prerelease, where))
        return Err{std::move(*e)};
    if (auto e = read_optional_text(value, "html_url", release.html_url, where))
        return Err{std::move(*e)};
    if (auto e = read_optional_text(value, "body", release.body, where)) return Err{std::move(*e)};
    if (const auto it = value.find("assets"); it != value.end()) {
        if (!it->is_array()) return Err{fmt::format("`assets` of {} is not an array", where)};
        for (std::size_t i = 0; i < it->size(); ++i) {
            auto asset = read_asset((*it)[i], fmt::format("asset {} of {}", i + 1, where));
            if (!asset) return Err{std::move(asset).error()};
            release.assets.push_back(std::move(asset).value());
        }
    }
    return release;
}

}  // namespace

Result<std::vector<GhRelease>, std::string> parse_release_list(std::string_view body) {
    auto parsed = parse_tracking_duplicates(body);
    if (!parsed) return Err{std::move(parsed).error()};
    const auto& duplicates = parsed->duplicates;
    if (auto field = duplicated_field(
            duplicates, {"[]"}, {"tag_name", "draft", "prerelease", "html_url", "body", "assets"}))
        return Err{fmt::format("duplicate field `{}` in a release", *field)};
    if (auto field =
            duplicated_field(duplicates, {"[]", "assets", "[]"}, {"name", "browser_download_url"}))
        return Err{fmt::format("duplicate field `{}` in an asset", *field)};

    const json& document = parsed->document;
    if (!document.is_array()) return Err{std::string("the release list is not a JSON array")};
    std::vector<GhRelease> releases;
    releases.reserve(document.size());
    for (std::size_t i = 0; i < document.size(); ++i) {
        auto release = read_release(document[i], i);
        if (!release) return Err{std::move(release).error()};
        releases.push_back(std::move(release).value());
    }
    return releases;
}

std::optional<Manifest> parse_manifest(std::string_view body) {
    auto parsed = parse_tracking_duplicates(body);
    if (!parsed) return std::nullopt;
    const auto& duplicates = parsed->duplicates;
    if (duplicated_field(duplicates, {}, {"version", "platforms"}) ||
        duplicated_field(duplicates, {"platforms", "*"}, {"signature", "url"}))
        return std::nullopt;

    const json& document = parsed->document;
    if (!document.is_object()) return std::nullopt;
    Manifest manifest;
    if (read_text(document, "version", manifest.version, "the manifest")) return std::nullopt;
    const auto platforms = document.find("platforms");
    if (platforms == document.end()) return manifest;
    if (!platforms->is_object()) return std::nullopt;
    for (const auto& [key, value] : platforms->items()) {
        if (!value.is_object()) return std::nullopt;
        PlatformEntry entry;
        if (read_text(value, "signature", entry.signature, key) ||
            read_text(value, "url", entry.url, key))
            return std::nullopt;
        manifest.platforms[key] = std::move(entry);
    }
    return manifest;
}

}  // namespace tovrin::updater
