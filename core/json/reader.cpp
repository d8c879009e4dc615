// The one reading engine behind parse_json and parse_json5.
//
// It is a loop over an explicit stack of open arrays and objects rather than a recursive descent,
// so hostile nesting costs heap, not stack, and stops at max_nesting_depth. Members are gathered
// in a plain vector with a hash index once an object grows, and moved into the ordered map when
// the object closes: ordered_map's own insert searches linearly, and its element type (with a
// const key) would be copied, not moved, whenever the vector grows. A reader given a sink hands
// the values of one nesting level out as they complete and keeps null in their place.
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "core/json/dispose.h"
#include "core/json/grammar.h"
#include "core/json/json.h"
#include "core/json/number_reader.h"
#include "core/json/source_text.h"
#include "core/text/utf8.h"

namespace tovrin::json {

namespace {

using detail::code_point_at;
using detail::Grammar;
using detail::ReadFailure;

// Objects with more members than this get a hash index for duplicate detection.
constexpr std::size_t kIndexedMembers = 16;

// Three bytes, the UTF-8 form of U+FEFF. parse_json_or_json5 takes it off before either grammar
// sees the text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One array or object whose closing bracket has not been reached. An array fills `elements`; an
// object fills `members`, with `key` set before each value is read.
struct OpenContainer {
    // The destructor below would suppress the implicit moves, so they are asked for here. Copying
    // is thereby deleted, and the stack vector moves its entries when it grows. A moved-from entry
    // has empty vectors, so its destructor has nothing to dispose of.
    OpenContainer() = default;
    OpenContainer(OpenContainer&&) = default;
    OpenContainer& operator=(OpenContainer&&) = default;
    // What a read that ran out of memory leaves open goes without allocating.
    ~OpenContainer() {
        for (Json& element : elements) dispose(element);
        for (auto& member : members) dispose(member.second);
    }

    bool is_object = false;
    std::vector<Json> elements;
    std::vector<std::pair<std::string, Json>> members;
    // Empty until the object holds kIndexedMembers members; find_member takes an empty index to
    // mean that it must scan.
    std::unordered_map<std::string, std::size_t> index;  // key -> place in `members`
    std::string key;                                     // the key whose value is being read
    // Where the key starts in the text, kept so that a duplicate is reported at the key and not
    // after its value.
    std::size_t key_offset = 0;
};

// Failed means that failure_ is already set. NextElement means that pos_ is at the next value,
// with an object's key already read. Closed means that the bracket has been passed but the
// container is still on the stack.
enum class AfterElement { Failed, NextElement, Closed };

// The value of one hex digit in either case, or -1, which callers turn into "invalid escape" at
// that digit.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Reads one text once: pos_ only moves forward and nothing resets it, so each parse makes its own
// Reader. Methods that return bool have set failure_ when they return false, and callers must then
// return at once, or a later message could replace the first.
class Reader {
public:
    Reader(std::string_view text, Grammar grammar, DuplicateKeys duplicates)
        : text_(text), grammar_(grammar), duplicates_(duplicates) {}

    // Must be called before read(). Only the address of `sink` is kept, so the sink has to outlive
    // the read.
    void hand_out(std::size_t level, const ValueSink& sink) {
        sink_level_ = level;
        sink_ = &sink;
    }

    Result<Json, JsonError> read() {
        Json root;
        if (read_document(root)) return root;
        // The read tracks byte offsets only; line and column are worked out here, once, when there
        // is an error to report.
        const auto place = detail::place_of(text_, failure_.offset, grammar_ == Grammar::Json5);
        return Err{JsonError{std::move(failure_.message), place.line, place.column}};
    }

private:
    bool json5() const { return grammar_ == Grammar::Json5; }
    bool at_end() const { return pos_ >= text_.size(); }
    // Needs at_end() to be false, since the index is not checked.
    char peek() const { return text_[pos_]; }

    // Returns false in every case, so that a caller can record the error and leave in one
    // statement.
    bool fail(std::string message, std::size_t offset) {
        failure_ = ReadFailure{std::move(message), offset};
        return false;
    }

    // What an unexpected end is called depends on the innermost open container.
    const char* end_message() const {
        // With no container open, the text ended where the root value should have been.
        if (stack_.empty()) return "EOF while parsing a value";
        return stack_.back().is_object ? "EOF while parsing an object" : "EOF while parsing a list";
    }

    // Each turn of the outer loop reads one scalar or empty container, or opens a container. For
    // `[1,[2]]`: `[` opens, 1 is added, `[` opens, 2 is added and the inner list closes. The inner
    // loop then adds `[2]` to the outer list, closes that too, and finds the stack empty, so the
    // result is the root.
    bool read_document(Json& root) {
        if (!skip_space()) return false;
        for (;;) {
            Json value;
            const DisposedTree disposed(value);  // a value that is never handed on
            bool opened = false;
            if (!read_value(value, opened)) return false;
            // The new container is on the stack and pos_ is at its first value, so there is
            // nothing to add yet.
            if (opened) continue;
            // A complete value: give it to the innermost open container, and go on closing
            // containers for as long as their closing brackets follow.
            for (;;) {
                if (stack_.empty()) {
                    root = std::move(value);
                    if (!skip_space()) return false;
                    if (!at_end()) return fail("trailing characters", pos_);
                    return true;
                }
                // Must come before after_element(), which reads the next key into the same `key`
                // field that this value is stored under.
                if (!add_to_innermost(value)) return false;
                const AfterElement next = after_element();
                if (next == AfterElement::Failed) return false;
                // Leaves only the inner loop; the outer one then reads the next value with a fresh
                // `value`.
                if (next == AfterElement::NextElement) break;
                // The closed container is now a complete value itself and goes round again, to be
                // added to its parent or to become the root.
                value = close_innermost();
            }
        }
    }

    // Reads the value at pos_ (white space already skipped) into `out`, or opens a non-empty
    // container, reads up to its first value and sets `opened`.
    bool read_value(Json& out, bool& opened) {
        if (at_end()) return fail(end_message(), pos_);
        const char c = peek();
        switch (c) {
            case '[':
            case '{':
                // A non-empty container leaves `out` untouched and sets `opened`; an empty one
                // comes back as a finished value.
                return open_container(c == '{', out, opened);
            case '"':
                return read_string_value(out);
            case 't':
                return read_literal("true", Json(true), out);
            case 'f':
                return read_literal("false", Json(false), out);
            case 'n':
                return read_literal("null", Json(nullptr), out);
            case '\'':
                if (json5()) return read_string_value(out);
                // In strict JSON a single quote falls through to "expected value", as do the
                // number starts that only JSON5 has.
                break;
            case '+':
            case '.':
            case 'I':
            case 'N':
                if (json5()) return read_number_value(out);
                break;
            default:
                // A minus sign or digit starts a number in both grammars; the characters above do
                // so in JSON5 alone.
                if (c == '-' || is_ascii_digit(c)) return read_number_value(out);
                break;
        }
        return fail("expected value", pos_);
    }

    bool open_container(bool is_object, Json& out, bool& opened) {
        // Checked before the bracket is passed, so the error points at the bracket that goes too
        // deep. An empty container counts as well, though it never reaches the stack.
        if (stack_.size() >= max_nesting_depth) return fail("recursion limit exceeded", pos_);
        ++pos_;
        if (!skip_space()) return false;
        // Empty containers are finished here. After an opening bracket, a comma is therefore not
        // taken for a trailing one: `[,]` goes on to read_value and fails with "expected value".
        if (!at_end() && peek() == (is_object ? '}' : ']')) {
            ++pos_;
            out = is_object ? Json::object() : Json::array();
            return true;
        }
        // Pushed before anything more is read, so that a text ending right after `[` is reported
        // as "EOF while parsing a list".
        stack_.emplace_back();
        stack_.back().is_object = is_object;
        opened = true;
        return !is_object || read_member_key();
    }

    // After an element: `,` and the next element's start (and key), or the closing bracket.
    AfterElement after_element() {
        if (!skip_space()) return AfterElement::Failed;
        const bool is_object = stack_.back().is_object;
        const char close = is_object ? '}' : ']';
        if (at_end()) {
            fail(end_message(), pos_);
            return AfterElement::Failed;
        }
        if (peek() == close) {
            ++pos_;
            return AfterElement::Closed;
        }
        if (peek() != ',') {
            fail(is_object ? "expected `,` or `}`" : "expected `,` or `]`", pos_);
            return AfterElement::Failed;
        }
        // The comma's place is kept because the strict "trailing comma" error points at the comma,
        // not at the bracket after it.
        const std::size_t comma = pos_++;
        if (!skip_space()) return AfterElement::Failed;
        // Only one comma may precede the bracket. In `[1,,]` the second comma is not a closing
        // bracket, so read_value meets it and fails.
        if (!at_end() && peek() == close) {
            if (!json5()) {
                fail("trailing comma", comma);
                return AfterElement::Failed;
            }
            ++pos_;
            return AfterElement::Closed;
        }
        if (is_object && !read_member_key()) return AfterElement::Failed;
        return AfterElement::NextElement;
    }

    // Reads `key :` into the innermost object and skips the space before the value.
    bool read_member_key() {
        // This reference stays valid because reading a key never pushes to or pops from stack_.
        OpenContainer& object = stack_.back();
        // Adding the previous member moved this string away or, for a duplicate, left it filled;
        // read_string and read_identifier append, so it must start empty.
        object.key.clear();
        object.key_offset = pos_;
        if (at_end()) return fail(end_message(), pos_);
        const char c = peek();
        if (c == '"' || (json5() && c == '\'')) {
            ++pos_;
            if (!read_string(c, object.key)) return false;
        } else if (json5()) {
            // An unquoted key has no closing mark: read_identifier stops at the first character
            // that does not fit, and the check for `:` below judges what follows.
            if (!read_identifier(object.key)) return false;
        } else {
            return fail("key must be a string", pos_);
        }
        if (!skip_space()) return false;
        if (at_end()) return fail(end_message(), pos_);
        if (peek() != ':') return fail("expected `:`", pos_);
        ++pos_;
        return skip_space();
    }

    std::size_t find_member(const OpenContainer& object, const std::string& key) const {
        // The index, once built, covers all members, so a miss in it is final and needs no scan.
        // Without it the scan below looks at 15 members at most.
        if (!object.index.empty()) {
            const auto it = object.index.find(key);
            return it == object.index.end() ? std::string::npos : it->second;
        }
        for (std::size_t i = 0; i < object.members.size(); ++i)
            if (object.members[i].first == key) return i;
        return std::string::npos;
    }

    // Moves `value` into the innermost container (left in place when that fails).
    bool add_to_innermost(Json& value) {
        // This runs before the duplicate check, so a key given twice reaches the sink each time,
        // even when duplicates are rejected. What is stored below is then null. Level 1 means the
        // root's own elements or members; the root itself is never handed out.
        if (sink_ && stack_.size() == sink_level_) pass_to_sink(value);
        OpenContainer& top = stack_.back();
        if (!top.is_object) {
            top.elements.push_back(std::move(value));
            return true;
        }
        const std::size_t existing = find_member(top, top.key);
        if (existing != std::string::npos) {
            if (duplicates_ == DuplicateKeys::Reject)
                return fail(fmt::format("duplicate field `{}`", top.key), top.key_offset);
            Json& kept = top.members[existing].second;  // last value, first place
            dispose(kept);
            // `{"a":1,"b":2,"a":3}` gives a = 3, then b = 2. The member keeps its place, so the
            // index stays right.
            kept = std::move(value);
            return true;
        }
        // Moves the key out of `top`; read_member_key clears the field before using it again.
        top.members.emplace_back(std::move(top.key), std::move(value));
        // The 16th member triggers the build over all members so far; from the 17th on, each new
        // one is added singly. The index holds copies of the keys and positions rather than
        // pointers, so growth of `members` does not disturb it.
        if (top.members.size() == kIndexedMembers) {
            for (std::size_t i = 0; i < top.members.size(); ++i)
                top.index.emplace(top.members[i].first, i);
        } else if (top.members.size() > kIndexedMembers) {
            top.index.emplace(top.members.back().first, top.members.size() - 1);
        }
        return true;
    }

    // Hands `value` to the sink with the keys that lead to it, leaving null.
    void pass_to_sink(Json& value) {
        // One entry for each open container, outermost first: the current key for an object, an
        // empty view for an array. For an element of the list in `{"data":[5]}` at level 2 the
        // path is "data", then an empty view. The views point into the stack's keys, so they hold
        // only during the call.
        path_.clear();
        for (const auto& open : stack_)
            path_.push_back(open.is_object ? std::string_view(open.key) : std::string_view());
        (*sink_)(path_, std::move(value));
        // Set explicitly, so that what stays in the tree does not depend on what the sink did with
        // the value it was given.
        value = nullptr;
    }

    Json close_innermost() {
        // Moved off the stack before the pop, which would otherwise destroy the contents.
        OpenContainer closed = std::move(stack_.back());
        stack_.pop_back();
        if (!closed.is_object) {
            Json array = Json::array();
            // Hands over the whole vector at once, without touching the elements one by one.
            array.get_ref<Json::array_t&>() = std::move(closed.elements);
            return array;
        }
        Json object = Json::object();
        // Straight into the map's vector: the keys are already known to be distinct.
        auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
        // The final size is known, so the vector is allocated once.
        members.reserve(closed.members.size());
        for (auto& [key, value] : closed.members)
            members.emplace_back(std::move(key), std::move(value));
        return object;
    }

    // Matches only the letters of `word`. For `nul` the error is the end of the text, for `nulx`
    // it is "expected ident" at the `x`. What follows a full match is left to the caller, so
    // `truex` fails there.
    bool read_literal(std::string_view word, Json value, Json& out) {
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (pos_ + i >= text_.size()) return fail(end_message(), text_.size());
            if (text_[pos_ + i] != word[i]) return fail("expected ident", pos_ + i);
        }
        pos_ += word.size();
        out = std::move(value);
        return true;
    }

    bool read_number_value(Json& out) {
        // pos_ does not move until the number has been read, and then jumps to the byte after the
        // literal.
        auto read = detail::read_number(text_, pos_, grammar_);
        if (auto* failure = std::get_if<ReadFailure>(&read)) {
            failure_ = std::move(*failure);
            return false;
        }
        auto& number = std::get<detail::NumberRead>(read);
        pos_ = number.end;
        out = std::move(number.value);
        return true;
    }

    bool read_string_value(Json& out) {
        // The opening quote also decides the closing one: inside single quotes a double quote is
        // ordinary text, and the reverse.
        const char quote = peek();
        ++pos_;
        std::string text;
        if (!read_string(quote, text)) return false;
        out = std::move(text);
        return true;
    }

    // Reads the rest of a string whose opening quote has been passed, appending to `out`.
    bool read_string(char quote, std::string& out) {
        for (;;) {
            // Finds the longest stretch of plain ASCII and appends it in one go. The scan stops at
            // the closing quote, a backslash, a control character or a byte from 0x80 up, each of
            // which is handled singly below.
            std::size_t run = pos_;
            while (run < text_.size()) {
                const auto b = static_cast<unsigned char>(text_[run]);
                if (b == static_cast<unsigned char>(quote) || b == '\\' || b < 0x20 || b >= 0x80)
                    break;
                ++run;
            }
            out.append(text_.substr(pos_, run - pos_));
            pos_ = run;
            if (at_end()) return fail("EOF while parsing a string", pos_);
            const auto b = static_cast<unsigned char>(peek());
            if (b == static_cast<unsigned char>(quote)) {
                ++pos_;
                return true;
            }
            if (b == '\\') {
                if (!read_escape(out)) return false;
            } else if (b < 0x20) {
                if (!json5())
                    return fail("control character (\\u0000-\\u001F) found while parsing a string",
                                pos_);
                // JSON5 lets other control characters stand in a string, but a line may be broken
                // only after a backslash, which read_json5_escape handles.
                if (b == '\n' || b == '\r') return fail("unescaped line break in string", pos_);
                out += static_cast<char>(b);
                ++pos_;
            } else if (!append_code_point(out)) {
                return false;
            }
        }
    }

    // Copies the UTF-8 character at pos_ to `out`.
    bool append_code_point(std::string& out) {
        const auto cp = code_point_at(text_, pos_);
        // Length 0 marks bytes that are no valid character, so malformed UTF-8 in a string fails
        // the read instead of reaching the result.
        if (cp.length == 0) return fail("invalid UTF-8", pos_);
        out.append(text_.substr(pos_, cp.length));
        pos_ += cp.length;
        return true;
    }

    bool read_escape(std::string& out) {
        // Remembers the backslash and steps past it; surrogate errors are reported there, while a
        // bad escape letter is reported at the letter.
        const std::size_t backslash = pos_++;
        if (at_end()) return fail("EOF while parsing a string", pos_);
        const char c = peek();
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                ++pos_;
                return true;
            case 'b':
                return append_and_step(out, '\b');
            case 'f':
                return append_and_step(out, '\f');
            case 'n':
                return append_and_step(out, '\n');
            case 'r':
                return append_and_step(out, '\r');
            case 't':
                return append_and_step(out, '\t');
            case 'u': {
                ++pos_;
                char32_t cp = 0;
                if (!read_unicode_escape(backslash, "EOF while parsing a string", cp)) return false;
                append_utf8(out, cp);
                return true;
            }
            default:
                break;
        }
        // pos_ is still at the character after the backslash, as read_json5_escape expects, and
        // at_end() has been ruled out.
        if (!json5()) return fail("invalid escape", pos_);
        return read_json5_escape(out);
    }

    bool append_and_step(std::string& out, char c) {
        out += c;
        ++pos_;
        return true;
    }

    // The escapes that JSON5 adds to JSON's, at pos_ (just after the backslash).
    bool read_json5_escape(std::string& out) {
        const char c = peek();
        switch (c) {
            case '\'':
                return append_and_step(out, '\'');
            case 'v':
                return append_and_step(out, '\v');
            case '0':
                // `\0` is the NUL character only when no digit follows, so `\01` is an error and
                // not an octal escape.
                if (pos_ + 1 < text_.size() && is_ascii_digit(text_[pos_ + 1]))
                    return fail("invalid escape", pos_);
                return append_and_step(out, '\0');
            case 'x': {
                int value = 0;
                for (std::size_t i = 1; i <= 2; ++i) {
                    if (pos_ + i >= text_.size())
                        return fail("EOF while parsing a string", text_.size());
                    const int digit = hex_value(text_[pos_ + i]);
                    if (digit < 0) return fail("invalid escape", pos_ + i);
                    // `\x41` gives 4 * 16 + 1 = 65, the letter A. The value is a code point, not a
                    // raw byte: `\xE9` is appended as two bytes of UTF-8.
                    value = value * 16 + digit;
                }
                // Passes the `x` and its two digits.
                pos_ += 3;
                append_utf8(out, static_cast<char32_t>(value));
                return true;
            }
            case '\n':  // line continuations: the break is not part of the string
                ++pos_;
                return true;
            case '\r':
                ++pos_;
                // CR followed by LF is one line break; without this the LF would be met as an
                // unescaped break and fail.
                if (!at_end() && peek() == '\n') ++pos_;
                return true;
            default:
                break;
        }
        // `\1` to `\9` are refused; `\0` was dealt with above.
        if (is_ascii_digit(c)) return fail("invalid escape", pos_);
        const auto cp = code_point_at(text_, pos_);
        if (cp.length == 0) return fail("invalid UTF-8", pos_);
        // Any other character stands for itself, so `\q` is q. U+2028 and U+2029 are line breaks
        // too, so after a backslash they are dropped like LF.
        if (cp.value != U'\u2028' && cp.value != U'\u2029')
            out.append(text_.substr(pos_, cp.length));
        pos_ += cp.length;
        return true;
    }

    // Four hex digits at pos_; a UTF-16 surrogate must come as a pair of such escapes.
    bool read_unicode_escape(std::size_t backslash, const char* end_message, char32_t& cp) {
        if (!read_hex4(end_message, cp)) return false;
        // A low half cannot come first. The error points at the backslash of the first escape,
        // also when the second half is at fault.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("lone surrogate in hex escape", backslash);
        if (cp < 0xD800 || cp > 0xDBFF) return true;
        if (pos_ + 1 >= text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u')
            return fail("lone surrogate in hex escape", backslash);
        pos_ += 2;
        char32_t low = 0;
        if (!read_hex4(end_message, low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return fail("lone surrogate in hex escape", backslash);
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        return true;
    }

    // Needs pos_ just past the `u`, and moves it only when all four digits are good. The caller
    // supplies the end message, as an escape may stand in a string or in a bare key.
    bool read_hex4(const char* end_message, char32_t& cp) {
        cp = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            if (pos_ + i >= text_.size()) return fail(end_message, text_.size());
            const int digit = hex_value(text_[pos_ + i]);
            if (digit < 0) return fail("invalid escape", pos_ + i);
            cp = cp * 16 + static_cast<char32_t>(digit);
        }
        pos_ += 4;
        return true;
    }

    // An unquoted JSON5 key: an identifier name, maybe with \uXXXX escapes.
    bool read_identifier(std::string& out) {
        const std::size_t start = pos_;
        while (!at_end()) {
            const std::size_t at = pos_;
            // The first character is held to a narrower rule than the rest, and an escaped
            // character must meet the same rule as a plain one.
            const bool first = at == start;
            if (peek() == '\\') {
                ++pos_;
                if (at_end()) return fail(end_message(), pos_);
                if (peek() != 'u') return fail("invalid escape", pos_);
                ++pos_;
                char32_t cp = 0;
                if (!read_hex4(end_message(), cp)) return false;
                const bool fits =
                    first ? detail::is_identifier_start(cp) : detail::is_identifier_part(cp);
                // An escape that does not fit is an error at its backslash, whereas a plain
                // character that does not fit just ends the key.
                if (!fits) return fail("invalid character in key", at);
                append_utf8(out, cp);
                continue;
            }
            const auto cp = code_point_at(text_, pos_);
            if (cp.length == 0) break;
            const bool fits = first ? detail::is_identifier_start(cp.value)
                                    : detail::is_identifier_part(cp.value);
            if (!fits) break;
            out.append(text_.substr(pos_, cp.length));
            pos_ += cp.length;
        }
        // Nothing was consumed, so the text has no key here, as in `{:1}` or `{,}`.
        if (pos_ == start) return fail("key must be a string or identifier", pos_);
        return true;
    }

    // False only for a block comment that is not closed. Strict JSON stops at the first byte
    // outside its four blanks; JSON5 also skips comments and further space characters. Whatever it
    // cannot skip is left at pos_ for the caller to judge.
    bool skip_space() {
        while (!at_end()) {
            const auto b = static_cast<unsigned char>(peek());
            if (b == ' ' || b == '\t' || b == '\n' || b == '\r') {
                ++pos_;
            } else if (!json5()) {
                return true;
            } else if (b == '\v' || b == '\f') {
                ++pos_;
            } else if (b == '/') {
                // A slash that starts no comment is not an error here; the caller meets it as an
                // unexpected character.
                if (pos_ + 1 >= text_.size()) return true;
                if (text_[pos_ + 1] == '/') {
                    skip_line_comment();
                } else if (text_[pos_ + 1] == '*') {
                    const std::size_t close = text_.find("*/", pos_ + 2);
                    if (close == std::string_view::npos) return fail("unterminated comment", pos_);
                    pos_ = close + 2;
                } else {
                    return true;
                }
            } else if (b >= 0x80) {
                const auto cp = code_point_at(text_, pos_);
                if (cp.length == 0 || !detail::is_json5_space(cp.value)) return true;
                pos_ += cp.length;
            } else {
                return true;
            }
        }
        return true;
    }

    // Up to the line terminator (LF, CR, U+2028, U+2029), which is white space itself.
    void skip_line_comment() {
        pos_ += 2;
        while (!at_end()) {
            const char c = peek();
            if (c == '\n' || c == '\r') return;
            // The bytes E2 80 A8 and E2 80 A9 are U+2028 and U+2029 in UTF-8. The terminator is
            // left in place for skip_space to pass.
            if (c == '\xE2' && pos_ + 2 < text_.size() && text_[pos_ + 1] == '\x80' &&
                (text_[pos_ + 2] == '\xA8' || text_[pos_ + 2] == '\xA9'))
                return;
            ++pos_;
        }
    }

    // A view only: the caller's text must stay alive during the read. Strings are copied out of
    // it, so the result does not depend on it afterwards.
    std::string_view text_;
    Grammar grammar_;
    DuplicateKeys duplicates_;
    std::size_t pos_ = 0;
    // The open containers, outermost first. Its size is the current nesting depth, which both the
    // depth limit and the sink level are compared with.
    std::vector<OpenContainer> stack_;
    ReadFailure failure_;
    std::size_t sink_level_ = 0;
    const ValueSink* sink_ = nullptr;
    // Used only by pass_to_sink, and kept as a member so that its storage is reused from one call
    // to the next.
    std::vector<std::string_view> path_;
};

}  // namespace

Result<Json, JsonError> parse_json(std::string_view text, DuplicateKeys duplicates) {
    return Reader(text, Grammar::Strict, duplicates).read();
}

// The returned tree has null where values were handed out. Values already given to the sink are
// not taken back when the text turns out to be invalid further on, so the caller must check the
// result before relying on them.
Result<Json, JsonError> parse_json_handing_out(std::string_view text, DuplicateKeys duplicates,
                                               std::size_t level, const ValueSink& sink) {
    Reader reader(text, Grammar::Strict, duplicates);
    reader.hand_out(level, sink);
    return reader.read();
}

Result<Json, JsonError> parse_json5(std::string_view text) {
    return Reader(text, Grammar::Json5, DuplicateKeys::KeepLast).read();
}

// Text that is valid strict JSON never reaches the JSON5 grammar. Otherwise the whole text is read
// again, and an error returned is that of the JSON5 read. Its line and column count from after the
// byte order mark.
Result<Json, JsonError> parse_json_or_json5(std::string_view text) {
    // Safe for a text shorter than the mark: substr then gives what there is, and the comparison
    // fails.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    auto strict = parse_json(text);
    if (strict.ok()) return strict;
    return parse_json5(text);
}

}  // namespace tovrin::json
