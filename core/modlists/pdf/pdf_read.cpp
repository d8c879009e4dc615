#include "core/modlists/pdf/pdf_read.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/describe/json_errors.h"
#include "core/json/dispose.h"
#include "core/modlists/format/distinct_configs.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/pdf/pdf_info.h"
#include "core/modlists/pdf/pdf_render.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"
#include "core/updater/decode_base64.h"

namespace tovrin::modlists {

namespace {

constexpr std::string_view kNotOurs = "This PDF wasn't made by Tovrin (it has no modlist data).";

// The text after `marker` when the trimmed text starts with it.
std::optional<std::string_view> after_marker(const std::optional<std::string>& text,
                                             std::string_view marker) {
    if (!text) return std::nullopt;
    const std::string_view trimmed = trim_white_space(*text);
    if (!trimmed.starts_with(marker)) return std::nullopt;
    return trimmed.substr(marker.size());
}

// NUL, or the white space of ASCII (tab, line feed, vertical tab, form feed, carriage return,
// space): the only white space a text of ASCII can hold.
bool ascii_white_space_or_nul(unsigned char c) { return c == 0 || c == ' ' || (c >= 9 && c <= 13); }

// The text without NULs and white space, when it is all ASCII and does not start (after those)
// with "{" or "[", the mark of raw JSON; none otherwise.
std::optional<std::string> ascii_base64_symbols(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && ascii_white_space_or_nul(static_cast<unsigned char>(text[first])))
        ++first;
    if (first < text.size() && (text[first] == '{' || text[first] == '[')) return std::nullopt;
    std::string symbols;
    symbols.reserve(text.size() - first);
    std::size_t run = first;  // start of the stretch of symbols being looked at
    for (std::size_t i = first; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) return std::nullopt;
        if (!ascii_white_space_or_nul(c)) continue;
        symbols.append(text.substr(run, i - run));
        run = i + 1;
    }
    symbols.append(text.substr(run));
    return symbols;
}

// The Base64 text decoded, when that gives UTF-8 text that is not blank.
std::optional<std::string> decoded_text(std::string_view symbols) {
    auto decoded = updater::decode_base64_bytes(symbols);
    if (!decoded || !is_valid_utf8(*decoded) || is_blank(*decoded)) return std::nullopt;
    return std::move(*decoded);
}

}  // namespace

std::optional<std::string> decode_pdf_payload(std::string_view raw) {
    // An ASCII text, as every payload we write is, has only ASCII white space: it is dropped in
    // one pass, without the copies the general path makes.
    if (auto compact = ascii_base64_symbols(raw)) return decoded_text(*compact);
    std::string text(raw);
    std::erase(text, '\0');
    const std::string_view trimmed = trim_white_space(text);
    if (trimmed.starts_with('{') || trimmed.starts_with('[')) return std::string(trimmed);
    std::string compact;
    const std::string valid = valid_utf8(trimmed);
    for (std::size_t pos = 0; pos < valid.size();) {
        const std::size_t start = pos;
        const char32_t cp = next_code_point(valid, pos);
        if (!is_white_space(cp)) compact.append(valid, start, pos - start);
    }
    return decoded_text(compact);
}

Result<ConfigList, std::string> parse_config_list(std::string_view text) {
    auto value = parse_json_value_text(text);
    if (!value) return Err{std::move(value).error()};
    const json::DisposedTree disposed(*value);
    auto damaged = [](const std::string& detail) {
        return Err{fmt::format("The config list is damaged: {}", detail)};
    };
    json::Json* entries = nullptr;
    if (value->is_object()) {
        const auto it = value->find("configurations");
        if (it != value->end()) entries = &*it;
    } else if (value->is_array()) {
        if (value->size() != 1)
            return damaged(
                json_detail::invalid_length(value->size(), "struct ConfigList with 1 element"));
        entries = &(*value)[0];
    } else {
        return damaged(json_detail::invalid_type(*value, "struct ConfigList"));
    }
    ConfigList list;
    if (entries == nullptr || entries->is_null()) return list;
    auto configs = read_config_entries(*entries);
    if (!configs) return damaged(configs.error());
    list.configurations = std::move(*configs);
    return list;
}

void merge_config_list(Modlist& list, const ConfigList& configs) {
    if (!list.configurations) list.configurations.emplace();
    if (!configs.configurations) return;
    DistinctConfigs distinct(*list.configurations);
    for (const ModlistConfig& config : *configs.configurations) {
        if (mod_id_of(config.modId) && config.content) distinct.add(config);
    }
}

Result<Modlist, std::string> read_modlist_pdf(std::string_view bytes,
                                              const std::string& file_name) {
    auto info = read_pdf_info(bytes, file_name);
    if (!info) return Err{std::move(info).error()};
    const auto list_text = after_marker(info->subject, kModlistMarker);
    if (!info->has_info || !list_text) return Err{std::string(kNotOurs)};
    const auto list_payload = decode_pdf_payload(*list_text);
    if (!list_payload) return Err{std::string("The modlist data in this PDF is damaged.")};
    info->subject.reset();  // megabytes for a long list, no longer needed while it is read
    auto list = parse_modlist_text(*list_payload);
    if (!list) return Err{std::move(list).error()};

    const auto config_text = after_marker(info->keywords, kConfigMarker);
    if (!config_text || trim_white_space(*config_text) == "NONE") return std::move(*list);
    const auto config_payload = decode_pdf_payload(*config_text);
    if (!config_payload) return Err{std::string("The config data in this PDF is damaged.")};
    auto configs = parse_config_list(*config_payload);
    if (!configs) return Err{std::move(configs).error()};
    merge_config_list(*list, *configs);
    return std::move(*list);
}

}  // namespace tovrin::modlists
