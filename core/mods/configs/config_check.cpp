/*
 * Checks a configuration text's syntax in a YAML or a JSON branch. Both share one result shape: an
 * error message, or success holding an optional tree that only the JSON branch fills, so callers
 * test the result first and the optional inside it second.
 */
#include "core/mods/configs/config_check.h"

#include <exception>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

namespace tovrin::mods {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

Result<std::optional<json::Json>, std::string> check_yaml(std::string_view text) {
    std::vector<YAML::Node> documents;
    try {
        documents = YAML::LoadAll(std::string(text));
    } catch (const std::exception& error) {
        return Err{std::string("Not valid YAML: ") + error.what()};
    }
    // A text such as "a: 1", "---", "b: 2" on three lines loads as two documents and is refused
    // below.
    if (documents.empty()) return Err{std::string("Not valid YAML: the text holds no document")};
    if (documents.size() > 1)
        return Err{std::string("Not valid YAML: the text holds more than one document")};
    return std::optional<json::Json>();
}

Result<std::optional<json::Json>, std::string> check_json(std::string_view text) {
    while (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    // The strict reader's error is dropped: `{a: 1}` fails here and passes as JSON5.
    if (auto strict = json::parse_json(text)) return std::optional<json::Json>(std::move(*strict));
    auto lenient = json::parse_json5(text);
    if (!lenient) return Err{"Not valid JSON: " + lenient.error().text()};
    return std::optional<json::Json>(std::move(*lenient));
}

}  // namespace

Result<std::optional<json::Json>, std::string> parse_yaml_config(bool is_yaml,
                                                                 std::string_view text) {
    return is_yaml ? check_yaml(text) : check_json(text);
}

}  // namespace tovrin::mods
