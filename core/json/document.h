// A read-only JSON document for long texts (the Mod DB catalogue, the community listing, vote
// reports, big modlists): read from the text into the records without an ordered_json tree.
//
// Contract:
// - `Document::parse` accepts exactly what `parse_json` accepts, fails with exactly its errors
//   (message, line and column) and gives the same values: integers that fit stay 64-bit integers
//   (unsigned when not negative), other numbers and -0 are doubles, and with
//   DuplicateKeys::KeepLast a repeated key keeps its first place with its last value.
// - Most texts are read by simdjson (validating: grammar, UTF-8, numbers, control characters)
//   into its compact tape. A text simdjson refuses or might read differently (a failure of any
//   kind, a repeated key, a -0, nesting near the bound) is read by our strict reader instead,
//   which decides and names the error, so the results never depend on which reader ran.
// - `Value` is a small handle into a Document or into an ordered_json tree (so that one record
//   reader serves both); it is valid while what it points into lives and is unchanged. Asking a
//   value for another kind than it holds (get_string of a number, say) is a programming error:
//   check the kind first.
// - Parsing is a pure function; a Document and its Values may be read from any number of threads
//   at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/json/json.h"
#include "core/result.h"

namespace tovrin::json {

class Document;

class Value {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    Value() = default;  // null
    // A view of a tree; implicit, so that readers written for Value take trees as well.
    Value(const Json& tree) : tree_(&tree) {}  // NOLINT(google-explicit-constructor)

    Kind kind() const;
    bool is_null() const { return kind() == Kind::Null; }
    bool is_boolean() const { return kind() == Kind::Boolean; }
    // A whole number held as an integer: Integer (negative) or Unsigned.
    bool is_number_integer() const;
    bool is_number_unsigned() const { return kind() == Kind::Unsigned; }
    bool is_number_float() const { return kind() == Kind::Float; }
    bool is_number() const;
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    bool get_boolean() const;
    std::int64_t get_int64() const;    // an Integer, or an Unsigned up to INT64_MAX
    std::uint64_t get_uint64() const;  // an Unsigned
    double get_double() const;         // any number, converted
    std::string_view get_string() const;

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const;
    // The member `key` of an object; nothing when absent or when this is no object.
    std::optional<Value> find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key).has_value(); }
    // The element at `index` of an array (index < size()).
    Value at(std::size_t index) const;

    // The value as a tree (for the few readers that keep raw JSON).
    Json to_tree() const;

    class Member;
    class ElementIterator;
    class MemberIterator;
    struct Elements;
    struct Members;
    // In document order; empty for a value that is no array (or no object).
    Elements elements() const;
    Members members() const;

private:
    friend class Document;
    friend class ElementIterator;
    friend class MemberIterator;
    Value(const std::uint64_t* tape, const std::uint8_t* strings, std::uint32_t index)
        : tape_(tape), strings_(strings), index_(index) {}
    std::uint32_t after() const;  // the tape index just past this value

    const Json* tree_ = nullptr;
    const std::uint64_t* tape_ = nullptr;
    const std::uint8_t* strings_ = nullptr;
    std::uint32_t index_ = 0;
};

class Value::Member {
public:
    std::string_view key() const { return key_; }
    Value value() const { return value_; }

private:
    friend class MemberIterator;
    std::string_view key_;
    Value value_;
};

class Value::ElementIterator {
public:
    Value operator*() const;
    ElementIterator& operator++();
    bool operator==(const ElementIterator& other) const { return position_ == other.position_; }

private:
    friend struct Value::Elements;
    Value owner_;
    std::uint32_t position_ = 0;  // a tape index, or the index into the tree's array
};

class Value::MemberIterator {
public:
    Member operator*() const;
    MemberIterator& operator++();
    bool operator==(const MemberIterator& other) const { return position_ == other.position_; }

private:
    friend struct Value::Members;
    Value owner_;
    std::uint32_t position_ = 0;  // a tape index (of the key), or the index into the tree's members
};

struct Value::Elements {
    ElementIterator begin() const;
    ElementIterator end() const;
    Value owner;
};

struct Value::Members {
    MemberIterator begin() const;
    MemberIterator end() const;
    Value owner;
};

inline Value::Elements Value::elements() const { return Elements{*this}; }
inline Value::Members Value::members() const { return Members{*this}; }

class Document {
public:
    // See the contract above: the same acceptance, errors and values as parse_json.
    static Result<Document, JsonError> parse(std::string_view text,
                                             DuplicateKeys duplicates = DuplicateKeys::KeepLast);

    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    Value root() const;
    // Whether simdjson's tape holds the document (false: our reader's tree). For tests.
    bool on_tape() const;

private:
    struct Tape;
    Document() = default;
    std::unique_ptr<Tape> tape_;
    std::unique_ptr<Json> tree_;
};

}  // namespace tovrin::json
