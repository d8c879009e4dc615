// libFuzzer target for the readers and writers of core/json.
//
// On any bytes, neither reader may crash, hang or trip a sanitizer, and what they read must hold
// together: strict JSON is JSON5, so the JSON5 reader reads whatever the strict one reads, to the
// same value; rejecting repeated keys changes nothing for a text without them; and every value
// read writes back, compact and pretty, to text that the strict reader reads as an equal value.
// A broken rule aborts, which libFuzzer reports as a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/json/json.h"

namespace {

using tovrin::json::DuplicateKeys;
using tovrin::json::Json;

void require(bool condition) {
    if (!condition) std::abort();
}

// NaN and the infinities are written as null, so only values without them come back unchanged.
bool is_all_finite(const Json& value) {
    if (value.is_number_float()) return std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const auto& element : value)
            if (!is_all_finite(element)) return false;
    }
    return true;
}

void check_writes_back(const Json& value) {
    if (!is_all_finite(value)) return;
    for (const std::string& text :
         {tovrin::json::write_compact(value), tovrin::json::write_pretty(value)}) {
        const auto again = tovrin::json::parse_json(text, DuplicateKeys::Reject);
        require(again.ok());
        require(*again == value);
    }
}

void check_error(const tovrin::json::JsonError& error) {
    require(!error.message.empty());
    require(error.line >= 1 && error.column >= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto json5 = tovrin::json::parse_json5(text);
    if (json5.ok()) {
        check_writes_back(*json5);
    } else {
        check_error(json5.error());
    }

    const auto strict = tovrin::json::parse_json(text);
    if (strict.ok()) {
        require(json5.ok() && *json5 == *strict);
        const auto unique = tovrin::json::parse_json(text, DuplicateKeys::Reject);
        if (unique.ok()) require(*unique == *strict);
    } else {
        check_error(strict.error());
    }

    const auto either = tovrin::json::parse_json_or_json5(text);
    if (either.ok() && is_all_finite(*either)) check_writes_back(*either);
    return 0;
}
