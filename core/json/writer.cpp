// write_compact and write_pretty: our own walk over the value rather than nlohmann's dump, which
// writes doubles in another form ("1e+100" for 1e100) and throws on bytes that are not UTF-8.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/json/double_text.h"
#include "core/json/json.h"
#include "core/text/utf8.h"

namespace tovrin::json {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// Whether any byte of `word` is zero (exact as a whole, not per byte).
constexpr bool has_zero_byte(std::uint64_t word) {
    return ((word - kOnes) & ~word & kHighBits) != 0;
}

// The position past the eight-byte words from `pos` that need no escape (no control character,
// quote or backslash); their bytes are or-ed into `seen`.
std::size_t past_plain_words(std::string_view text, std::size_t pos, std::uint64_t& seen) {
    std::uint64_t word = 0;
    while (pos + sizeof word <= text.size()) {
        std::memcpy(&word, text.data() + pos, sizeof word);
        const bool control = ((word - kOnes * 0x20) & ~word & kHighBits) != 0;
        if (control || has_zero_byte(word ^ (kOnes * '"')) || has_zero_byte(word ^ (kOnes * '\\')))
            break;
        seen |= word;
        pos += sizeof word;
    }
    return pos;
}

// Escapes `text` onto `out` and tells whether it held any byte past ASCII: most texts are plain
// ASCII (keys, ids, versions), and those need no UTF-8 check of their own.
bool append_escaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t run = 0;
    unsigned char seen = 0;
    std::uint64_t seen_words = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        i = past_plain_words(text, i, seen_words);
        if (i >= text.size()) break;
        const auto b = static_cast<unsigned char>(text[i]);
        seen |= b;
        if (b >= 0x20 && b != '"' && b != '\\') continue;
        out.append(text.substr(run, i - run));
        run = i + 1;
        switch (b) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[b >> 4];
                out += kHex[b & 0xF];
        }
    }
    out.append(text.substr(run));
    return (seen & 0x80) != 0 || (seen_words & kHighBits) != 0;
}

void append_string(std::string& out, std::string_view text) {
    out += '"';
    const std::size_t start = out.size();
    // Escaped first and checked only when a byte past ASCII was met: one walk for plain texts.
    if (append_escaped(out, text) && !is_valid_utf8(text)) {
        out.resize(start);
        append_escaped(out, valid_utf8(text));
    }
    out += '"';
}

template <class Integer>
void append_integer(std::string& out, Integer value) {
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
}

class Writer {
public:
    explicit Writer(bool pretty) : pretty_(pretty) {}

    std::string take() { return std::move(out_); }

    void write(const Json& value, std::size_t level) {
        switch (value.type()) {
            case Json::value_t::object:
                return write_object(value, level);
            case Json::value_t::array:
                return write_array(value, level);
            case Json::value_t::string:
                return append_string(out_, value.get_ref<const Json::string_t&>());
            case Json::value_t::boolean:
                out_ += value.get<bool>() ? "true" : "false";
                return;
            case Json::value_t::number_integer:
                return append_integer(out_, value.get<Json::number_integer_t>());
            case Json::value_t::number_unsigned:
                return append_integer(out_, value.get<Json::number_unsigned_t>());
            case Json::value_t::number_float: {
                // JSON has no Infinity or NaN.
                return append_compact_double(out_, value.get<double>());
            }
            case Json::value_t::binary:
                return write_binary(value.get_binary(), level);
            case Json::value_t::null:
            case Json::value_t::discarded:
            default:
                out_ += "null";
                return;
        }
    }

private:
    void line_break(std::size_t level) {
        if (!pretty_) return;
        out_ += '\n';
        out_.append(level * 2, ' ');
    }

    void write_object(const Json& object, std::size_t level) {
        if (object.empty()) {
            out_ += "{}";
            return;
        }
        out_ += '{';
        bool first = true;
        for (const auto& [key, member] : object.get_ref<const Json::object_t&>()) {
            if (!first) out_ += ',';
            first = false;
            line_break(level + 1);
            append_string(out_, key);
            out_ += pretty_ ? ": " : ":";
            write(member, level + 1);
        }
        line_break(level);
        out_ += '}';
    }

    void write_array(const Json& array, std::size_t level) {
        if (array.empty()) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        bool first = true;
        for (const auto& element : array) {
            if (!first) out_ += ',';
            first = false;
            line_break(level + 1);
            write(element, level + 1);
        }
        line_break(level);
        out_ += ']';
    }

    // The readers never make binary values; should one be built in code, it is written as the
    // array of its bytes.
    void write_binary(const Json::binary_t& bytes, std::size_t level) {
        Json array = Json::array();
        for (const auto byte : bytes) array.push_back(byte);
        write_array(array, level);
    }

    bool pretty_;
    std::string out_;
};

std::string write_with(const Json& value, bool pretty) {
    Writer writer(pretty);
    writer.write(value, 0);
    return writer.take();
}

}  // namespace

std::string write_compact(const Json& value) { return write_with(value, false); }

void append_compact_string(std::string& out, std::string_view text) { append_string(out, text); }

void append_compact_double(std::string& out, double value) {
    out += std::isfinite(value) ? detail::double_text(value) : "null";
}

void append_compact_integer(std::string& out, std::int64_t value) { append_integer(out, value); }

void append_compact_integer(std::string& out, std::uint64_t value) { append_integer(out, value); }

std::string write_pretty(const Json& value) { return write_with(value, true); }

}  // namespace tovrin::json
