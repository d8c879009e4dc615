#include "core/json/json.h"
#include "core/text/white_space.h"

namespace tovrin::json {

std::optional<std::string> trimmed_json_string_field(const Json& object, std::string_view key) {
    if (!object.is_object()) return std::nullopt;
    const auto member = object.find(key);
    if (member == object.end() || !member->is_string()) return std::nullopt;
    const std::string_view trimmed = trim_white_space(member->get_ref<const Json::string_t&>());
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

}  // namespace tovrin::json
