#include "core/moddb/client.h"

#include <fmt/format.h>

#include "core/http/address_policy.h"
#include "core/moddb/member_rules.h"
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
    return Reply{response->status,
                 decode_reply_body(response->body, response->header("Content-Type"))};
}

Result<std::string, ModDbError> checked_text(Result<Reply, ModDbError> reply,
                                             std::string_view address) {
    if (!reply) return Err{std::move(reply).error()};
    if (reply->status >= 400 && reply->status <= 599)
        return Err{ModDbError::network(
            http::status_error(reply->status, http::shown_address(address)).text)};
    return std::move(reply->text);
}

// Leading byte-order marks removed, then one JSON value.
Result<json::Json, ModDbError> decode_json(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    while (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    auto parsed = json::parse_json(text);
    if (!parsed) return Err{ModDbError::unexpected(parsed.error().text())};
    return std::move(parsed).value();
}

// The reply's `statuscode` as a whole number; nothing when it is absent or neither a number nor
// a string holding a decimal integer.
std::optional<std::int64_t> reply_status(const json::Json& root) {
    if (!root.is_object()) return std::nullopt;
    const auto member = root.find("statuscode");
    if (member == root.end() || !(member->is_number() || member->is_string())) return std::nullopt;
    return integer_value(*member);
}

ModDbError status_answer(std::int64_t status) {
    return ModDbError::unexpected(fmt::format("the Mod DB answered with status {}", status));
}

// The array member `key` moved out of the reply, or nothing when it is missing or not an array.
std::optional<std::vector<json::Json>> take_array(json::Json& root, std::string_view key) {
    if (!root.is_object()) return std::nullopt;
    const auto member = root.find(key);
    if (member == root.end() || !member->is_array()) return std::nullopt;
    std::vector<json::Json> items;
    items.reserve(member->size());
    for (auto& item : *member) items.push_back(std::move(item));
    return items;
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
      cache_folder_(setup.manager_dir / "Temp Cache" / "tovrin3 Mod Database"),
      library_folder_(setup.manager_dir / "Temp Cache" / "Cached Mods"),
      downloads_folder_(setup.manager_dir / "Temp Cache" / "tovrin3 Downloads"),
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
    auto root = decode_json(*text);
    if (!root) return Err{std::move(root).error()};
    if (const auto status = reply_status(*root)) {
        if (*status == 404) return std::optional<json::Json>{};
        if (*status != 200) return Err{status_answer(*status)};
    }
    if (!root->is_object()) return std::optional<json::Json>{};
    const auto mod = root->find("mod");
    if (mod == root->end() || !mod->is_object()) return std::optional<json::Json>{};
    return std::optional<json::Json>(std::move(*mod));
}

Result<std::vector<json::Json>, ModDbError> fetch_catalogue(
    const ModDbClient& client, const std::optional<std::string>& game_version_id) {
    std::string address =
        fmt::format("{}/api/mods?orderby=downloads&orderdirection=desc", client.base_address());
    if (game_version_id) address += "&gameversions[]=" + encode_url_component(*game_version_id);
    auto text = send_get(client, address);
    if (!text) return Err{std::move(text).error()};
    auto root = decode_json(*text);
    if (!root) return Err{std::move(root).error()};
    if (const auto status = reply_status(*root); status && *status != 200)
        return Err{status_answer(*status)};
    auto items = take_array(*root, "mods");
    if (!items) return Err{ModDbError::unexpected("the reply has no mods list")};
    return std::move(*items);
}

Result<std::vector<NamedTag>, ModDbError> fetch_game_versions(const ModDbClient& client) {
    const std::string address = fmt::format("{}/api/gameversions", client.base_address());
    auto text = send_get(client, address);
    if (!text) return Err{std::move(text).error()};
    auto root = decode_json(*text);
    if (!root) return Err{std::move(root).error()};
    auto items = take_array(*root, "gameversions");
    if (!items) return Err{ModDbError::unexpected("the reply has no gameversions list")};
    std::vector<NamedTag> tags;
    for (const auto& item : *items)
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
