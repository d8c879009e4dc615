#include "core/moddb/client.h"

#include <fmt/format.h>

#include "core/http/address_policy.h"
#include "core/moddb/download_files.h"
#include "core/json/document.h"
#include "core/moddb/member_rules.h"
#include "core/json/piecewise_object.h"
#include "core/moddb/records.h"
#include "core/moddb/reply_text.h"
#include "core/text/white_space.h"

namespace tovrin::moddb {

namespace {

std::string without_trailing_slashes(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

struct Reply {
    long status = 0;
    std::string text;
};

// The GET with its status; statuses from 400 to 599 are left to the caller.
Result<Reply, ModDbError> get_reply(const ModDbClient& client, std::string_view address) {
    auto response = client.http().get(address);
    if (!response) return Err{ModDbError::network(std::move(response).error().text)};
    const auto content_type = response->header("Content-Type");
    return Reply{response->status, decode_reply_body(std::move(response->body), content_type)};
}

Result<std::string, ModDbError> checked_text(Result<Reply, ModDbError> reply,
                                             std::string_view address) {
    if (!reply) return Err{std::move(reply).error()};
    if (reply->status >= 400 && reply->status <= 599)
        return Err{ModDbError::network(
            http::status_error(reply->status, http::shown_address(address)).text)};
    return std::move(reply->text);
}

// The text without its leading byte-order marks.
std::string_view without_boms(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    while (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    return text;
}

// One JSON value, after any leading byte-order marks.
Result<json::Document, ModDbError> decode_json(std::string_view text) {
    auto parsed = json::Document::parse(without_boms(text));
    if (!parsed) return Err{ModDbError::unexpected(parsed.error().text())};
    return std::move(parsed).value();
}

// A `statuscode` member as a whole number; nothing when it is neither a number nor a string
// holding a decimal integer.
std::optional<std::int64_t> status_value(json::Value member) {
    if (!(member.is_number() || member.is_string())) return std::nullopt;
    return integer_value(member);
}

// The reply's `statuscode`; nothing when it is absent or no whole number.
std::optional<std::int64_t> reply_status(json::Value root) {
    const auto member = root.find("statuscode");
    if (!member) return std::nullopt;
    return status_value(*member);
}

ModDbError status_answer(std::int64_t status) {
    return ModDbError::unexpected(fmt::format("the Mod DB answered with status {}", status));
}

// The array member `key` of the reply, or nothing when it is missing or not an array.
std::optional<json::Value> array_member(json::Value root, std::string_view key) {
    auto member = root.find(key);
    if (!member || !member->is_array()) return std::nullopt;
    return member;
}

void add_entries(json::Value items, std::string_view base, std::vector<ModDbListEntry>& entries) {
    for (const json::Value item : items.elements())
        if (auto entry = read_list_entry(item, base)) entries.push_back(std::move(*entry));
}

constexpr std::size_t reply_run_bytes = std::size_t{64} << 10;
constexpr std::size_t reply_runs_at_once = 1;

// The catalogue reply's entries, read in runs as the text is cut (piecewise_object.h), several
// side by side, so only a few runs' Documents live beside the entries; the text is freed as soon as they exist. A text
// the runs do not settle (invalid JSON, a repeated top-level key, no object) is read whole, which
// gives the exact error and rules.
Result<std::vector<ModDbListEntry>, ModDbError> catalogue_entries(std::string text,
                                                                  std::string_view base) {
    const std::string_view reply = without_boms(text);
    std::vector<ModDbListEntry> entries;
    std::optional<std::int64_t> status;
    bool has_mods = false;
    json::PiecewiseVisitor visitor;
    visitor.array_key = "mods";
    visitor.member = [&](std::string_view key, json::Value value) {
        if (key == "statuscode") status = status_value(value);
        return true;
    };
    visitor.run_bytes = reply_run_bytes;
    visitor.runs_at_once = reply_runs_at_once;
    std::vector<std::vector<ModDbListEntry>> slots(reply_runs_at_once);
    std::vector<std::size_t> slot_bytes(reply_runs_at_once);
    visitor.elements = [&](std::size_t slot, json::Value items, std::size_t text_bytes) {
        add_entries(items, base, slots[slot]);
        slot_bytes[slot] = text_bytes;
        return true;
    };
    visitor.runs_done = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!has_mods && slot_bytes[i] > 0 && slot_bytes[i] < reply.size())
                entries.reserve(static_cast<std::size_t>(static_cast<double>(reply.size()) /
                                                         static_cast<double>(slot_bytes[i]) *
                                                         static_cast<double>(slots[i].size()) *
                                                         1.1) +
                                16);
            has_mods = true;
            entries.insert(entries.end(), std::make_move_iterator(slots[i].begin()),
                           std::make_move_iterator(slots[i].end()));
            slots[i] = {};
        }
        return true;
    };
    if (json::read_piecewise(reply, visitor) != json::PiecewiseOutcome::Read) {
        entries.clear();
        auto root = decode_json(reply);
        if (!root) return Err{std::move(root).error()};
        status = reply_status(root->root());
        const auto items = array_member(root->root(), "mods");
        has_mods = items.has_value();
        if (items && !(status && *status != 200)) add_entries(*items, base, entries);
    }
    std::string().swap(text);
    if (status && *status != 200) return Err{status_answer(*status)};
    if (!has_mods) return Err{ModDbError::unexpected("the reply has no mods list")};
    return entries;
}

}  // namespace

double system_now_ms() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return ms < 0 ? 0.0 : static_cast<double>(ms);
}

RedirectRule moddb_redirect_rule(std::string_view base_address) {
    RedirectRule rule;
    rule.allow_loopback_http =
        !http::check_address(base_address, true) && http::check_address(base_address, false);
    return rule;
}

http::RequestOptions moddb_request_options(const ModDbClientSetup& setup) {
    http::RequestOptions options;
    options.user_agent = setup.user_agent;
    options.connect_timeout = setup.connect_timeout;
    options.read_timeout = setup.read_timeout;
    options.total_timeout.reset();
    const auto rule = moddb_redirect_rule(setup.base_address);
    options.follow_redirects = true;
    options.max_addresses = rule.max_addresses;
    options.allow_loopback_http = rule.allow_loopback_http;
    options.max_body_bytes = max_reply_bytes;
    return options;
}

Result<std::shared_ptr<ModDbClient>, ModDbError> ModDbClient::create(ModDbClientSetup setup) {
    setup.base_address = without_trailing_slashes(std::move(setup.base_address));
    auto http = http::HttpClient::create(moddb_request_options(setup));
    if (!http) return Err{ModDbError::network(std::move(http).error().text)};
    return std::shared_ptr<ModDbClient>(new ModDbClient(std::move(setup), std::move(http).value()));
}

ModDbClient::ModDbClient(ModDbClientSetup setup, http::HttpClient http)
    : base_address_(std::move(setup.base_address)),
      http_(std::move(http)),
      cache_folder_(moddb_cache_folder(setup.manager_dir)),
      library_folder_(mod_library_folder(setup.manager_dir)),
      downloads_folder_(moddb::downloads_folder(setup.manager_dir)),
      clock_(setup.clock ? std::move(setup.clock) : Clock(system_now_ms)),
      offline_(setup.offline) {}

std::optional<Catalogue> ModDbClient::catalogue_copy() const {
    std::lock_guard lock(catalogue_mutex_);
    return catalogue_;
}

void ModDbClient::store_catalogue(Catalogue catalogue) {
    std::lock_guard lock(catalogue_mutex_);
    catalogue_ = std::move(catalogue);
}

std::optional<GameVersionMods> ModDbClient::game_version_mods(const std::string& key) const {
    std::lock_guard lock(game_versions_mutex_);
    const auto found = game_versions_.find(key);
    if (found == game_versions_.end()) return std::nullopt;
    return found->second;
}

void ModDbClient::store_game_version_mods(const std::string& key, GameVersionMods mods) {
    std::lock_guard lock(game_versions_mutex_);
    game_versions_[key] = std::move(mods);
}

void ModDbClient::clear_memory() {
    {
        std::lock_guard lock(catalogue_mutex_);
        catalogue_.reset();
    }
    std::lock_guard lock(game_versions_mutex_);
    game_versions_.clear();
}

Result<std::string, ModDbError> send_get(const ModDbClient& client, std::string_view address) {
    return checked_text(get_reply(client, address), address);
}

Result<std::optional<json::Json>, ModDbError> fetch_mod(const ModDbClient& client,
                                                        std::string_view mod_id) {
    const std::string address =
        fmt::format("{}/api/mod/{}", client.base_address(), encode_url_component(mod_id));
    // The Mod DB answers an unknown mod with HTTP 200 and its own `statuscode` 404. An HTTP-level
    // 404 comes from a wrong base address, a moved interface or a proxy: a failure like any other
    // failing status, so such a server never files a mod as unknown.
    auto text = send_get(client, address);
    if (!text) return Err{std::move(text).error()};
    auto document = decode_json(*text);
    if (!document) return Err{std::move(document).error()};
    const json::Value root = document->root();
    if (const auto status = reply_status(root)) {
        if (*status == 404) return std::optional<json::Json>{};
        if (*status != 200) return Err{status_answer(*status)};
    }
    const auto mod = root.find("mod");
    if (!mod || !mod->is_object()) return std::optional<json::Json>{};
    return std::optional<json::Json>(mod->to_tree());
}

Result<std::vector<ModDbListEntry>, ModDbError> fetch_catalogue(
    const ModDbClient& client, const std::optional<std::string>& game_version_id) {
    std::string address =
        fmt::format("{}/api/mods?orderby=downloads&orderdirection=desc", client.base_address());
    if (game_version_id) address += "&gameversions[]=" + encode_url_component(*game_version_id);
    auto text = send_get(client, address);
    if (!text) return Err{std::move(text).error()};
    return catalogue_entries(std::move(text).value(), client.base_address());
}

Result<std::vector<NamedTag>, ModDbError> fetch_game_versions(const ModDbClient& client) {
    const std::string address = fmt::format("{}/api/gameversions", client.base_address());
    auto text = send_get(client, address);
    if (!text) return Err{std::move(text).error()};
    auto document = decode_json(*text);
    if (!document) return Err{std::move(document).error()};
    const auto items = array_member(document->root(), "gameversions");
    if (!items) return Err{ModDbError::unexpected("the reply has no gameversions list")};
    std::vector<NamedTag> tags;
    for (const json::Value item : items->elements())
        if (auto tag = read_game_version(item)) tags.push_back(std::move(*tag));
    return tags;
}

std::string encode_url_component(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace tovrin::moddb
