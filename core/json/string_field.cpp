/*
 * Looks up a string member and trims it; a non-object, a missing key, a non-string member and a
 * blank string all come out empty.
 */
#include "core/json/json.h"
#include "core/text/white_space.h"

namespace tovrin::json {

std::string_view trimmed_json_string_view(const Json& object, std::string_view key) {
    if (!object.is_object()) return {};
    const auto member = object.find(key);
    if (member == object.end() || !member->is_string()) return {};
    // Taken over the stored string by reference, so the object must outlive the view.
    return trim_white_space(member->get_ref<const Json::string_t&>());
}

std::optional<std::string> trimmed_json_string_field(const Json& object, std::string_view key) {
    const std::string_view trimmed = trimmed_json_string_view(object, key);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

}  // namespace tovrin::json
