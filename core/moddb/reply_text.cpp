/*
 * Turns the raw bytes of a reply into valid UTF-8. decode_reply_body asks declared_charset for the
 * charset name, sends other charsets through convert_to_utf8, and falls back to treating the bytes
 * as UTF-8 when there is no name or the conversion fails. A wrong or unknown charset therefore
 * never makes decoding fail.
 */
#include "core/moddb/reply_text.h"

#include <memory>
#include <vector>

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include "core/text/ascii.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::moddb {

namespace {

// Lets unique_ptr close the ICU converter on every return path.
struct ConverterDeleter {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

bool is_utf8_name(std::string_view charset) {
    return equals_ignoring_ascii_case(charset, "utf-8") || equals_ignoring_ascii_case(charset, "utf8");
}

std::optional<std::string> convert_to_utf8(std::string_view body, const std::string& charset) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterDeleter> converter(ucnv_open(charset.c_str(), &status));
    if (U_FAILURE(status) || !converter) return std::nullopt;
    // A first pass only measures, so the UTF-16 buffer is no larger than the text needs.
    int32_t length = ucnv_toUChars(converter.get(), nullptr, 0, body.data(),
                                   static_cast<int32_t>(body.size()), &status);
    // Overflow is the expected result of measuring with no buffer, and length is then the size
    // needed; other failures end the conversion.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    // The extra unit leaves room for the terminating zero.
    std::vector<UChar> units(static_cast<std::size_t>(length) + 1);
    // ICU calls do nothing when handed a failed status, so the overflow from measuring must be
    // cleared before the second pass.
    status = U_ZERO_ERROR;
    ucnv_reset(converter.get());
    length = ucnv_toUChars(converter.get(), units.data(), static_cast<int32_t>(units.size()),
                           body.data(), static_cast<int32_t>(body.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    // One UTF-16 unit takes at most 3 bytes in UTF-8, and a surrogate pair takes 4 for its two
    // units. Ten units thus get 34 bytes, and the unused tail is cut off below.
    std::string out(static_cast<std::size_t>(length) * 3 + 4, '\0');
    int32_t written = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written, units.data(), length,
                       0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(written));
    return out;
}

}  // namespace

// Walks the parameters after the first semicolon: `text/html; Charset="latin1"` gives latin1. An
// empty value does not end the search, so a later charset parameter can still count.
std::optional<std::string> declared_charset(std::string_view content_type) {
    std::size_t pos = content_type.find(';');
    while (pos != std::string_view::npos) {
        const auto next = content_type.find(';', pos + 1);
        auto parameter = trim_white_space(content_type.substr(
            pos + 1, next == std::string_view::npos ? std::string_view::npos : next - pos - 1));
        const auto equals = parameter.find('=');
        if (equals != std::string_view::npos &&
            equals_ignoring_ascii_case(trim_white_space(parameter.substr(0, equals)), "charset")) {
            auto value = trim_white_space(parameter.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (!value.empty()) return std::string(value);
        }
        pos = next;
    }
    return std::nullopt;
}

std::string decode_reply_body(std::string body, std::optional<std::string_view> content_type) {
    const auto charset = content_type ? declared_charset(*content_type) : std::nullopt;
    // The size limit keeps the body's length within the int32_t that ICU takes; larger bodies go
    // straight to the UTF-8 path.
    if (charset && !is_utf8_name(*charset) && body.size() < (std::size_t{1} << 30)) {
        if (auto converted = convert_to_utf8(body, *charset)) return std::move(*converted);
    }
    if (is_valid_utf8(body)) return body;
    return valid_utf8(body);
}

}  // namespace tovrin::moddb
